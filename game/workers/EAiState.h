#pragma once
#include <cstdint>

namespace game {

enum class EAiState : int32_t {
    Spawn = 0,              // just created; placed at the office and sent to the shaft
    ResourceNavigation = 1, // following the path to the ladder near the target platform
    ResourceMining = 2,     // walking at and breaking platforms, collecting items
    FabricNavigation = 3,   // following the path to the factory
    FabricUnloading = 4,    // waiting at the factory until the trunk is empty
    Disabled = 5,           // no platform left; the bot is switched off
};

enum class ELadderMovement : int32_t { Unset = 0, Down = 1, Up = 2 };

} // namespace game
