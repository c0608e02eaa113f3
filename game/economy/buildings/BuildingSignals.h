#pragma once
// Signals of the island's buildings.
#include <cstdint>

namespace game {

// First exchange at the factory on an island whose upgrades building is still locked.
struct FirstExchangeSignal {};

// Coins credited for resources the player (not a bot) exchanged at the factory.
struct ResourceItemExchangedSignal {
    int32_t Value = 0;
};

} // namespace game
