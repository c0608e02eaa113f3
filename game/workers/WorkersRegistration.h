/*
 * Declares the single call that registers the worker component types.
 */
#pragma once
namespace engine {
class ComponentRegistry;
}

namespace game {

void RegisterWorkersComponents(engine::ComponentRegistry& registry);

} // namespace game
