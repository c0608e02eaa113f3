// The window data records the level controller opens windows with.
#include <gtest/gtest.h>

#include <limits>

#include "game/level/windows/HireWindowData.h"
#include "game/level/windows/MapWindowData.h"
#include "game/level/windows/MoneyRewardWindowData.h"
#include "game/level/windows/UpgradeWindowData.h"

namespace game {
namespace {

// Checks each row through the record's two getters and again through the free function, so the two
// routes must agree. In the first row the pay of 10 is scaled by the level multiplier 3 to 30, and
// the ads multiplier makes that 90. In the last row half the int32 maximum times 4 no longer fits,
// so the normal amount is already pinned to the maximum and stays there when multiplied.
TEST(MoneyRewardAmountTest, NormalAndMultipliedClaimsFollowTheIslandAndTheAdsMultiplier) {
    struct Case {
        int32_t payValue;
        bool multiplyByLevel;
        int32_t adsMultiplier;
        int32_t levelMultiplier;
        int32_t normal, multiplied;
    };
    const Case cases[] = {
        {10, true, 3, 3, 30, 90},  // scaled by the island, then by the ads multiplier
        {10, false, 3, 3, 10, 30}, // the island does not count
        {25, true, 2, 1, 25, 50},  // the first island multiplies by 1
        {0, true, 5, 4, 0, 0},
        {std::numeric_limits<int32_t>::max() / 2, true, 3, 4, std::numeric_limits<int32_t>::max(),
         std::numeric_limits<int32_t>::max()}, // saturates rather than wrapping negative
    };
    for (const Case& c : cases) {
        MoneyRewardData reward;
        reward.payValue = c.payValue;
        reward.multiplyByLevel = c.multiplyByLevel;
        reward.adsMultiplier = c.adsMultiplier;
        MoneyRewardWindowData data("DEPTH 5", reward, c.levelMultiplier, {}, {});
        EXPECT_EQ(data.NormalAmount(), c.normal) << c.payValue;
        EXPECT_EQ(data.MultipliedAmount(), c.multiplied) << c.payValue;
        EXPECT_EQ(MoneyRewardAmount(reward, c.levelMultiplier, true), c.multiplied);
    }
}

TEST(WindowDataTest, RecordsAreWindowDataAndCarryTheirCallbacks) {
    // Both close callbacks share one counter, so it reads 2 after the two calls. The island starts
    // at -1, which is no island index, so a map callback that did not run cannot pass unnoticed.
    int closed = 0, requested = -1;
    std::shared_ptr<IBaseWindowData> upgrade = std::make_shared<UpgradeWindowData>([&] { ++closed; });
    std::shared_ptr<IBaseWindowData> hire = std::make_shared<HireWindowData>([&] { ++closed; });
    std::shared_ptr<IBaseWindowData> map =
        std::make_shared<MapWindowData>(nullptr, [&](int32_t island) { requested = island; });
    // The records are held by base pointer, so each cast also proves the concrete type survived. A
    // record of another type would give null here.
    std::dynamic_pointer_cast<UpgradeWindowData>(upgrade)->OnClose();
    std::dynamic_pointer_cast<HireWindowData>(hire)->OnClose();
    std::dynamic_pointer_cast<MapWindowData>(map)->OnIslandRequested(2);
    EXPECT_EQ(closed, 2);
    EXPECT_EQ(requested, 2);
    EXPECT_FALSE(HireWindowData().OnClose); // empty callbacks are allowed
}

} // namespace
} // namespace game
