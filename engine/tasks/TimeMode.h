#pragma once
#include <cstdint>

namespace engine {

// Which clock a wait or a tween runs on. Real time keeps going while the game's
// time scale is 0 (pause, slow motion); gameplay timers usually want it.
enum class ETimeMode : int32_t {
    Scaled = 0,
    Real = 1,
};

} // namespace engine
