#pragma once
namespace engine {
class ComponentRegistry;
}
namespace game {
// Registers the joystick input components and the input installer asset by name.
void RegisterInputComponents(engine::ComponentRegistry& registry);
} // namespace game
