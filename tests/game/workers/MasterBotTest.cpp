// The master bot: the worker's cycle with a lift on ladders, a smooth turn,
// one upgrade part per tier and platforms broken on every touch.
#include <gtest/gtest.h>

#include "engine/scene/Node.h"
#include "game/workers/MasterBotCharacter.h"
#include "game/world/PlatformsLayer.h"
#include "tests/game/workers/BotFixture.h"

using namespace game;
using workers_test::BotFixture;

namespace {

struct MasterBotTest : BotFixture {
    // EXPECT is used because gtest's ASSERT macros need a function returning void. A failed cast
    // therefore still returns null, and callers assert on the pointer themselves.
    MasterBotCharacter* HireMaster(int tier) {
        auto* bot = dynamic_cast<MasterBotCharacter*>(Hire("Master", tier));
        EXPECT_NE(bot, nullptr) << "the template named Master is a master bot";
        return bot;
    }
    // Gives the index of the visible part only if exactly one is visible. None or several give -2,
    // which matches no expected part.
    static int ShownPart(const MasterBotCharacter& bot) {
        int shown = -1, count = 0;
        for (size_t i = 0; i < bot._upgrades.size(); ++i)
            if (bot._upgrades[i]->ActiveSelf()) shown = static_cast<int>(i), ++count;
        return count == 1 ? shown : -2;
    }
};

} // namespace

TEST_F(MasterBotTest, ShowsExactlyThePartOfItsTierClamped) {
    MakeIsland();
    struct Case {
        int tier;
        int part;
    };
    // Five parts make 4 the last index, so tier 12 is clamped to 4. Each case hires another bot
    // and the earlier ones stay in the world.
    for (const Case& c : {Case{0, 0}, Case{3, 3}, Case{4, 4}, Case{12, 4}}) {
        MasterBotCharacter* bot = HireMaster(c.tier);
        ASSERT_NE(bot, nullptr);
        ASSERT_EQ(bot->_upgrades.size(), 5u);
        EXPECT_EQ(ShownPart(*bot), c.part) << "tier " << c.tier;
    }
}

TEST_F(MasterBotTest, BreaksEveryActivePlatformOnFirstTouch) {
    MakeIsland();
    MasterBotCharacter* bot = HireMaster(0);
    ASSERT_NE(bot, nullptr);
    std::vector<Platform*> layer = platforms->GetCurrentLayerPlatforms();
    // The touches are called directly with no frame in between, so a dig timeout left by the first
    // would show up at the second.
    bot->ProcessTriggerPlatform(*layer[0]);
    bot->ProcessTriggerPlatform(*layer[1]);
    EXPECT_FALSE(layer[0]->IsActive());
    EXPECT_FALSE(layer[1]->IsActive()) << "no wait between two breaks";
    for (int i = 0; i < 20; ++i) Frame();
    // A touch of a platform that is not active still keeps it standing.
    Platform* waiting = platforms->Layers().back()->Platforms().front();
    // Taken from the last generated layer, which has to be still inactive for this case to test
    // anything.
    ASSERT_FALSE(waiting->IsActive());
    bot->ProcessTriggerPlatform(*waiting);
    // No frame has run since the touch, so the timer must still hold the full timeout.
    EXPECT_FLOAT_EQ(bot->DigTimer(), bot->_digTimeout);
}

TEST_F(MasterBotTest, RidesTheLiftOnLaddersAndTurnsBackSmoothly) {
    MakeIsland();
    MasterBotCharacter* bot = HireMaster(0);
    ASSERT_NE(bot, nullptr);
    ASSERT_NE(bot->_lift, nullptr);
    EXPECT_FALSE(bot->_lift->ActiveSelf());
    ASSERT_TRUE(RunUntil([&] { return bot->_lift->ActiveSelf(); }));
    const engine::Vec3 facing = bot->GetNode().Forward();
    // Forward along +x faces the dig, since the ladder stands on its -x side.
    EXPECT_NEAR(facing.x, 1.0f, 1e-4f) << "yaw 90 on the ladder";
    EXPECT_NEAR(facing.y, 0.0f, 1e-4f);

    ASSERT_TRUE(RunUntil([&] { return bot->State() == EAiState::ResourceMining; }));
    Frame();
    EXPECT_FALSE(bot->_lift->ActiveSelf()) << "off the ladder, the lift hides";
    // Smooth: one frame turns by a share of the angle, not all of it.
    const engine::Vec3 before = bot->GetNode().Forward();
    Frame();
    const engine::Vec3 after = bot->GetNode().Forward();
    const engine::Vec3 toChase = bot->ChasePosition() - bot->GetNode().Position();
    // Height is dropped because only the turn about the vertical axis is measured.
    const engine::Vec3 wanted = glm::normalize(engine::Vec3{toChase.x, 0, toChase.z});
    const float gapBefore = glm::dot(before, wanted), gapAfter = glm::dot(after, wanted);
    // The dot product of unit vectors is 1 when they align. Above 0.999, about 2.6 degrees, too
    // little turn is left to measure, so the checks are skipped.
    if (gapBefore < 0.999f) {
        EXPECT_GT(gapAfter, gapBefore) << "turning towards the chase point";
        EXPECT_LT(gapAfter, 0.9999f) << "but not there in one frame";
    }
}
