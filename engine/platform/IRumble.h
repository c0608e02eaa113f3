#pragma once
// Vibration. On desktop the game controller rumbles, if there is one; headless
// and without a controller nothing happens.
namespace engine {

class IRumble {
public:
    virtual ~IRumble() = default;
    // strength 0..1 for durationMs milliseconds; a new call replaces a running one.
    virtual void Rumble(float strength, int durationMs) = 0;
};

} // namespace engine
