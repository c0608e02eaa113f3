#pragma once
// Payout records filled in each island's level data; paid by the level controller.
#include <cstdint>

#include "engine/content/FieldVisitor.h"
#include "game/common/ECurrencyType.h"

namespace game {

struct MoneyRewardData {
    ECurrencyType currencyType = ECurrencyType::Coin;
    int32_t payValue = 0;
    bool multiplyByLevel = false;
    int32_t adsMultiplier = 1;

    void DescribeFields(engine::FieldVisitor& f) {
        f("currencyType", currencyType);
        f("payValue", payValue);
        f("multiplyByLevel", multiplyByLevel);
        f("adsMultiplier", adsMultiplier);
    }
};

// A payout bound to a depth (platform layer index).
struct HeightBasedRewardsData {
    int32_t layer = 0;
    MoneyRewardData payoutData;

    void DescribeFields(engine::FieldVisitor& f) {
        f("layer", layer);
        f("payoutData", payoutData);
    }
};

} // namespace game
