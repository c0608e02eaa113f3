#pragma once
// A one-off island reward, earned when the platform layers arrive at
// `UnlockLayer`; authored per island in its level data.
#include <cstdint>

#include "engine/content/FieldVisitor.h"
#include "game/save/ProgressionRecords.h"

namespace game {

struct LevelProgressionRewardData {
    ELevelProgressionReward Reward = ELevelProgressionReward::Coins;
    int32_t Amount = 0;      // currency for Coins and Gems
    int32_t UnlockLayer = 0; // layer index whose arrival earns it

    void DescribeFields(engine::FieldVisitor& f) {
        f("Reward", Reward);
        f("Amount", Amount);
        f("UnlockLayer", UnlockLayer);
    }
};

} // namespace game
