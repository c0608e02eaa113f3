#pragma once
// Data of the money reward window (a depth reward or the first sale): the
// title, the payout, the island multiplier and the two claims.
//
// The window shows MoneyRewardAmount(...) on each button and the level
// controller pays the same function's answer, so what the player reads is
// what lands in the wallet.
#include <algorithm>
#include <cstdint>
#include <functional>
#include <limits>
#include <string>
#include <utility>

#include "game/economy/MoneyRewardData.h"
#include "game/common/IBaseWindowData.h"

namespace game {

// payValue, times levelMultiplier when the payout scales with the island,
// times adsMultiplier for the multiplied claim. Saturates instead of wrapping
// on absurd configuration values.
inline int32_t MoneyRewardAmount(const MoneyRewardData& reward, int32_t levelMultiplier, bool multiplied) {
    int64_t amount = reward.payValue;
    if (reward.multiplyByLevel) amount *= levelMultiplier;
    if (multiplied) amount *= reward.adsMultiplier;
    return static_cast<int32_t>(std::clamp<int64_t>(amount, std::numeric_limits<int32_t>::min(),
                                                    std::numeric_limits<int32_t>::max()));
}

class MoneyRewardWindowData : public IBaseWindowData {
public:
    MoneyRewardWindowData() = default;
    MoneyRewardWindowData(std::string title, MoneyRewardData rewardData, int32_t levelMultiplier,
                          std::function<void()> onClaimNormal, std::function<void()> onClaimMultiplied)
        : Title(std::move(title)), RewardData(rewardData), LevelMultiplier(levelMultiplier),
          OnClaimNormal(std::move(onClaimNormal)), OnClaimMultiplied(std::move(onClaimMultiplied)) {}

    std::string Title;
    MoneyRewardData RewardData;
    int32_t LevelMultiplier = 1; // current island index + 1
    std::function<void()> OnClaimNormal;     // may be empty
    std::function<void()> OnClaimMultiplied; // may be empty

    int32_t NormalAmount() const { return MoneyRewardAmount(RewardData, LevelMultiplier, false); }
    int32_t MultipliedAmount() const { return MoneyRewardAmount(RewardData, LevelMultiplier, true); }
};

} // namespace game
