#pragma once
namespace engine {
class ComponentRegistry;
}
namespace game {
// Window-manager components, the example windows, the installer asset and the
// animator behaviour, by the names content uses.
void RegisterUiComponents(engine::ComponentRegistry& registry);
} // namespace game
