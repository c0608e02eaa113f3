#pragma once
// The development scenes' own component types: the buildings gallery, which
// lays out every building in one of its states. They are no part of the game
// library `game`; the window and the runner (for --scene), the tests and the
// benchmarks register them next to the game's own types.
namespace engine {
class ComponentRegistry;
}

namespace game {

// RegisterGameTypes, then the development scenes' types.
void RegisterDevelopmentTypes(engine::ComponentRegistry& registry);

} // namespace game
