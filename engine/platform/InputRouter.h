#pragma once
// Hands this frame's input to the world's UI: pointer events in order, the
// keyboard and stick direction, the screen size. The UI decides whether a
// press goes to a window or to the joystick.
namespace engine {

class InputState;
class World;

void DeliverInput(const InputState& input, World& world);

} // namespace engine
