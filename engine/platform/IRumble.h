#pragma once
// Vibration, the one interface for it. On desktop the window's game controllers
// rumble, if there are any; headless runs record the calls; with no device at
// all the game's haptics service does nothing.
#include <cstdint>

namespace engine {

class IRumble {
public:
    virtual ~IRumble() = default;
    // Strengths 0..1 for the low- and high-frequency motors, for durationMs
    // milliseconds; a new call replaces a running one. False when nothing rumbled.
    virtual bool Rumble(float lowFrequency, float highFrequency, uint32_t durationMs) = 0;
    virtual void StopRumble() = 0;
};

} // namespace engine
