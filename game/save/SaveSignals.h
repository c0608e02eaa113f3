#pragma once
// Signals the save decorators fire after a stored value changed. Long-lived
// producers keep one record and overwrite it before each firing, so handlers
// read a record during the call only and never keep it.
#include <cstdint>
#include <string>

#include "game/common/ECurrencyType.h"
#include "game/economy/SkinData.h"
#include "game/save/ProgressionRecords.h"

namespace game {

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

// The player skin to apply.
struct PlayerSkinUpdateSignal {
    SkinData Data;
};

// The car skin to apply.
struct CarSkinUpdateSignal {
    SkinData Data;
};

// The save files fell behind the game's memory (a write failed) or caught up
// again. The HUD shows a small notice while Failing.
struct SaveWriteStatusSignal {
    bool Failing = false;
    std::string File;
    std::string Reason;
};

} // namespace game
