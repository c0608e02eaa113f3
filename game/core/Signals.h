#pragma once
// The game's signal catalogue: plain records fired through engine::SignalBus.
// Long-lived producers keep one record and overwrite it before each firing, so
// handlers read a record during the call only and never keep it.
#include <cstdint>

#include "game/economy/SkinData.h"
#include "game/save/ECurrencyType.h"
#include "game/save/ProgressionRecords.h"

namespace game {

// The layer that has just become the current one (one more than before).
struct PlatformLayerChangedSignal {
    int32_t LayerIdx = 0;
    bool BelowLast = false; // that layer's belowLast flag
    PlatformLayerChangedSignal() = default;
    explicit PlatformLayerChangedSignal(int32_t layerIdx) : LayerIdx(layerIdx) {}
};

// Digging has just started on this layer.
struct StartDiggingPlatformLayerSignal {
    int32_t LayerIdx = 0;
    StartDiggingPlatformLayerSignal() = default;
    explicit StartDiggingPlatformLayerSignal(int32_t layerIdx) : LayerIdx(layerIdx) {}
};

// The current island's car record, after it changed.
struct CarProgressionUpdatedSignal {
    CarProgressionData ProgressionData;
};

// The stored record of the bot that changed on the current island.
struct BotProgressionUpdatedSignal {
    BotProgressionData ProgressionData;
};

struct CurrencyChangedSignal {
    ECurrencyType CurrencyType = ECurrencyType::Coin;
    int32_t TotalAmount = 0; // balance after the change
    // As requested: the balance is clamped at 0, so spending may change it by less.
    int32_t Delta = 0;
};

struct LevelProgressionRewardEarnedSignal {
    ELevelProgressionReward Reward = ELevelProgressionReward::Coins;
};

// Items in the drill car's trunk after one was added or removed.
struct ChangeCarInventoryCountSignal {
    int32_t Count = 0;
};

// First exchange at the factory on an island whose upgrades building is still locked.
struct FirstExchangeSignal {};
// The trunk has just reached its capacity.
struct CarTruckFullSignal {};
// The first-sale reward window was claimed (either button).
struct FirstExchangeRewardClaimSignal {};
struct UpgradesClosedWindowSignal {};
struct OfficeClosedWindowSignal {};

// The player skin to apply.
struct PlayerSkinUpdateSignal {
    SkinData Data;
};

// The car skin to apply.
struct CarSkinUpdateSignal {
    SkinData Data;
};

// Coins credited for resources the player (not a bot) exchanged at the factory.
struct ResourceItemExchangedSignal {
    int32_t Value = 0;
};

// A coin or gem item fell into the car.
struct CoinPickupSignal {};
struct GemPickupSignal {};

} // namespace game

#include "game/core/LevelModuleSignals.h"
