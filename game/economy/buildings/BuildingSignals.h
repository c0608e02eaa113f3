#pragma once
// Signals of the island's buildings.
#include <cstdint>

#include "game/economy/buildings/EBuildingType.h"

namespace game {

// First exchange at the factory on an island whose upgrades building is still locked.
struct FirstExchangeSignal {};

// Coins credited for resources the player (not a bot) exchanged at the factory.
struct ResourceItemExchangedSignal {
    int32_t Value = 0;
};

// A buy zone took one coin from the wallet (Completed false), or was paid in
// full (Completed true, raised once, after the building's bought handler ran).
// MoneySpent counts the coins paid into the zone so far, of Price.
struct BuyZonePaidSignal {
    EBuildingType BuildingType = EBuildingType::UPDATES;
    int32_t MoneySpent = 0;
    int32_t Price = 0;
    bool Completed = false;
};

// The monument took one item from a trunk (Completed false), or was fed its
// whole price (Completed true, raised once, before the key flies).
struct MonumentFedSignal {
    int32_t ResourcesSpent = 0;
    int32_t Price = 0;
    bool Completed = false;
};

} // namespace game
