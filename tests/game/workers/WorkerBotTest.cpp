// The worker bot's whole cycle on a small island, its tiers, its digging pause
// and what it does when the island or the configuration lacks something.
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "game/workers/PathWalker.h"
#include "tests/game/workers/BotFixture.h"

using namespace game;
using engine::Vec3;
using workers_test::BotFixture;

namespace {

// Adds nothing of its own: the island, platforms, factory, bus and helpers such as Hire, Frame and
// RunUntil come from BotFixture. GoogleTest builds a new fixture object for each test, so a
// template added or a platform broken in one test is not there in the next.
struct WorkerBotTest : BotFixture {};

} // namespace

// Follows one load from the office to the factory by waiting for each state in turn. The waits are
// assertions, because the checks after them only make sense once the bot has reached that state.
TEST_F(WorkerBotTest, MinesFillsClimbsAndIsPaidAtTheFactory) {
    MakeIsland();
    BotCharacter* bot = Hire("Gabe", 0);
    ASSERT_NE(bot, nullptr);
    EXPECT_EQ(bot->GetInventory().Capacity, 3);
    EXPECT_FLOAT_EQ(bot->ChaseSpeed(), 5.0f);
    // Taken before the first frame, as the baseline that shows when the first platform has been
    // broken.
    const int standing = static_cast<int>(platforms->GetCurrentLayerPlatforms().size());
    const int32_t coinsBefore = Coins();

    Frame();
    EXPECT_EQ(bot->State(), EAiState::ResourceNavigation) << "sent from the office towards the shaft";
    ASSERT_NE(bot->CurrentNode(), nullptr);
    EXPECT_EQ(bot->CurrentNode()->VisibleId(), "Office");
    EXPECT_EQ(bot->TargetNode()->Id(), "4") << "the lower end of the ladder that spans layer 0";

    ASSERT_TRUE(RunUntil([&] { return bot->State() == EAiState::ResourceMining; }));
    // The height is read before each frame, so the first reading belongs to the moment mining
    // began and the other four show that the bot neither sinks nor hops while digging.
    for (int i = 0; i < 5; ++i) {
        EXPECT_NEAR(bot->GetNode().Position().y, -0.5f, 1e-4f) << "standing at the layer's height";
        Frame();
    }

    ASSERT_TRUE(RunUntil([&] { return int(platforms->GetCurrentLayerPlatforms().size()) < standing; }));
    ASSERT_TRUE(RunUntil([&] { return bot->State() == EAiState::FabricNavigation; }));
    EXPECT_TRUE(bot->GetInventory().IsFull());
    EXPECT_EQ(bot->CurrentNode()->Id(), "3") << "the top of the ladder at its height";

    // Climbing: the bot walks level to the ladder's foot, then straight up it.
    bool climbed = false;
    // The predicate also samples the position, and climbed stays true once set. The window is a
    // narrow column around x = -1.8, z = 0 near ground level: (-1.7, 0.1, 0) counts, while a
    // slanting way through the ground at (-1, 0.1, 0) is 0.8 off and does not. At 5 units a second
    // a frame covers about 0.08, so the 0.6 high band is sampled several times.
    ASSERT_TRUE(RunUntil([&] {
        const Vec3 p = bot->GetNode().Position();
        if (p.y > -0.3f && p.y < 0.3f && std::abs(p.x + 1.8f) < 0.25f && std::abs(p.z) < 0.25f) climbed = true;
        return bot->State() == EAiState::FabricUnloading;
    }));
    EXPECT_TRUE(climbed) << "up the ladder, not through the ground";

    // Read as unloading begins, while the load is still aboard; after the next wait the inventory
    // is empty and the number would be lost.
    const int carried = bot->GetInventory().Count();
    ASSERT_TRUE(RunUntil([&] { return bot->State() == EAiState::ResourceNavigation; }));
    EXPECT_TRUE(bot->GetInventory().IsEmpty());
    // The coins may arrive later than the change of state, so the payment gets a wait of its own.
    ASSERT_TRUE(RunUntil([&] { return Coins() == coinsBefore + carried * factory->CostsPerResource(); }, 3.0f));
    // With a price of zero the sum above would hold without any payment.
    EXPECT_GT(factory->CostsPerResource(), 0);
    EXPECT_EQ(heard.exchanged, 0) << "a bot's sale is not the player's";
    EXPECT_EQ(heard.firstExchanges, 0) << "nor the car's first exchange";
    EXPECT_FALSE(factory->FirstCarExchanged());
}

// Speed is ((value - 4) * 0.03 + 1) * 5. Value 4 gives the base of 5, value 14 gives 1.3 * 5 =
// 6.5, and Rex's 2.9 gives 0.967 * 5 = 4.835, so a value below 4 makes a bot slower than the base.
// Capacity drops its fraction.
TEST_F(WorkerBotTest, TiersSetSpeedAndCapacityClampedIntoTheTable) {
    MakeIsland();
    struct Case {
        const char* name;
        int tier;
        float speed;
        int capacity;
    };
    const Case cases[] = {
        {"Gabe", 0, 5.0f, 3},   // speed value 4: 5 units per second; capacity 3.9: 3
        {"Gabe", 1, 6.5f, 5},   // speed value 14; capacity 5.9
        {"Gabe", 9, 6.5f, 5},   // past the table: its last entry
        {"Gabe", -2, 5.0f, 3},  // below it: the first
        {"Rex", 2, ((2.9f - 4) * 0.03f + 1) * 5, 10},
    };
    for (const Case& c : cases) {
        BotCharacter* bot = Hire(c.name, c.tier);
        ASSERT_NE(bot, nullptr);
        EXPECT_NEAR(bot->ChaseSpeed(), c.speed, 1e-4f) << c.name << " " << c.tier;
        EXPECT_EQ(bot->GetInventory().Capacity, c.capacity) << c.name << " " << c.tier;
    }

    // An upgrade on the current island reaches the bot of that name only.
    BotCharacter* gabe = Hire("Gabe", 0);
    BotCharacter* rex = Hire("Rex", 0);
    // Kept from before the signal, so that Rex is compared with himself and the check doesn't
    // depend on his tier values.
    const float rexSpeed = rex->ChaseSpeed();
    BotProgressionUpdatedSignal upgraded;
    upgraded.ProgressionData = BotProgressionData("Gabe", 1);
    bus.TryFire(upgraded);
    EXPECT_FLOAT_EQ(gabe->ChaseSpeed(), 6.5f);
    EXPECT_FLOAT_EQ(rex->ChaseSpeed(), rexSpeed);
}

TEST_F(WorkerBotTest, TouchingAPlatformStopsTheBotForTheDigTimeout) {
    MakeIsland();
    BotCharacter* bot = Hire("Gabe", 0);
    // The first and last platform of the layer stand for two different ones, so the layer needs at
    // least two. Touches are made by direct call, which leaves physics out of the timing.
    Platform* first = platforms->GetCurrentLayerPlatforms().front();
    Platform* second = platforms->GetCurrentLayerPlatforms().back();
    bot->ProcessTriggerPlatform(*first);
    EXPECT_FALSE(first->IsActive()) << "broken on touch";
    EXPECT_FLOAT_EQ(bot->DigTimer(), 0.5f);
    bot->ProcessTriggerPlatform(*second);
    EXPECT_TRUE(second->IsActive()) << "a touch while the timer runs changes nothing";

    Frame(); // spawn: at the office, walker asked for the ladder
    const Vec3 before = bot->GetNode().Position();
    // With the spawn frame, 21 frames come to about 0.33 s, still inside the 0.5 s timer. The 20
    // after them bring it to about 0.64 s, which leaves some 0.14 s of walking at 5 units a
    // second: about 0.7 units, well over the 0.3 asked for.
    for (int i = 0; i < 20; ++i) Frame(); // 0.31 s: still standing
    EXPECT_NEAR(glm::distance(bot->GetNode().Position(), before), 0.0f, 1e-5f);
    for (int i = 0; i < 20; ++i) Frame();
    EXPECT_GT(glm::distance(bot->GetNode().Position(), before), 0.3f) << "walking again after 0.5 s";
}

TEST_F(WorkerBotTest, FindLadderNodeTakesTheFirstSegmentThatSpansTheHeight) {
    MakeIsland();
    // A second ladder after the first in the list, reaching deeper.
    path->Add(6, {1.8f, 0.5f, 0}, 2);
    path->Add(7, {1.8f, -6.0f, 0}, 2);
    BotCharacter* bot = Hire("Gabe", 0);
    struct Case {
        float y;
        bool up;
        const char* id; // "" = none
    };
    // Both ends of the second ladder are at 0.5 and -6. The first still spans -2.3 but not -4, and
    // a height equal to an end counts as spanned. Above or below both ladders there is no node to
    // return.
    const Case cases[] = {
        {-1.0f, false, "4"}, {-1.0f, true, "3"}, // both ladders span it: the first in the list wins
        {0.5f, false, "4"},                      // exactly at a node's height
        {-2.3f, true, "3"},
        {-4.0f, false, "7"}, {-4.0f, true, "6"}, // only the second reaches
        {-7.0f, false, ""},  {3.0f, true, ""},
    };
    for (const Case& c : cases) {
        // A null result becomes the empty string, so a miss and a hit are compared in the same
        // way.
        PathNode* found = bot->FindLadderNode(c.y, c.up);
        EXPECT_EQ(found ? found->Id() : std::string(), c.id) << c.y << (c.up ? " up" : " down");
    }
}

TEST_F(WorkerBotTest, ANodeIdOutsideTheIslandIsReportedAndTheGameGoesOn) {
    MakeIsland();
    BotCharacter* bot = Hire("Gabe", 0);
    try {
        // Called directly, the look-up throws to its caller; in the second half of the test the
        // same error arises inside a frame and ends up in the log instead.
        bot->SetCurrentNode("77");
        ADD_FAILURE() << "no error raised";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "No data for node with id \"77\"");
    }
    // A neighbour outside the island's list: the walker reaches it, the bot's
    // look-up fails, the frame catches it and the bot stands.
    PathNode* stray = path->Add(8, {-5, 0.5f, 4}, 0, "", false);
    // Left out of the list but linked from a listed node, node 8 still becomes part of the graph,
    // so the walker can route to it although the bot's look-up by id cannot find it.
    path->TwoWay(path->data->_nodes.front(), stray);
    // The link was added after the bot was hired, so the path data is handed over again, by way of
    // null, before the walker is asked for node 8.
    bot->SetPathData(nullptr);
    bot->SetPathData(path->data);
    engine::LogCapture log;
    Frame();
    ASSERT_NE(bot->Walker(), nullptr);
    // Walker() gives a const pointer and TryChangePathTo changes the walker; the cast lets the
    // test send the bot to a node it would not choose itself.
    const_cast<PathWalker*>(bot->Walker())->TryChangePathTo("8");
    // Bounded, so a bot that never halts fails the check below instead of looping for ever.
    for (int i = 0; i < 200 && !bot->IsHalted(); ++i) Frame();
    EXPECT_TRUE(bot->IsHalted());
    EXPECT_EQ(log.Count(engine::ELogLevel::Error), 1);
    EXPECT_TRUE(log.Contains("No data for node with id \"8\""));
    EXPECT_TRUE(log.Contains("\"Gabe\""));
    for (int i = 0; i < 10; ++i) Frame();
    EXPECT_EQ(log.Count(engine::ELogLevel::Error), 1) << "reported once";
}

// Two kinds of lack are told apart: without an office the bot exists and waits in Spawn, while
// without a template or tiers Hire gives null and creates nothing.
TEST_F(WorkerBotTest, MissingOfficeTemplateOrTiersNeverMakeAHalfBot) {
    MakeIsland(/*withOffice=*/false);
    engine::LogCapture log;
    BotCharacter* waiting = Hire("Gabe", 0, {-6, 0.5f, 2});
    ASSERT_NE(waiting, nullptr);
    // Thirty frames with the office missing must still add up to one logged error, not one per
    // frame.
    for (int i = 0; i < 30; ++i) Frame();
    EXPECT_EQ(waiting->State(), EAiState::Spawn);
    EXPECT_NEAR(glm::distance(waiting->GetNode().Position(), Vec3(-6, 0.5f, 2)), 0.0f, 1e-5f) << "waits where it stands";
    EXPECT_EQ(log.Count(engine::ELogLevel::Error), 1);
    EXPECT_TRUE(log.Contains("bot \"Gabe\" on island \"BotIsland\": no \"Office\" node"));

    log.Clear();
    // Counted with the waiting bot already hired, so only a leftover of the two failed hires can
    // change it.
    const size_t children = island->ChildCount();
    EXPECT_EQ(Hire("Zed", 0), nullptr) << "no template of that name";
    // Reusing an existing template under the new name gets Hire past the template check, so the
    // missing tiers are what stops it.
    config.botTemplates.push_back({"Zed", config.botTemplates.front().Template});
    EXPECT_EQ(Hire("Zed", 0), nullptr) << "a template but no tiers";
    Frame();
    EXPECT_EQ(island->ChildCount(), children) << "nothing left behind";
    ASSERT_EQ(log.Count(engine::ELogLevel::Error), 2);
    EXPECT_TRUE(log.Contains("bot \"Zed\" on island \"BotIsland\" is not created: no entry of that name"));
    EXPECT_TRUE(log.Contains("bot \"Zed\" on island \"BotIsland\" is not created: no tiers"));
}

TEST_F(WorkerBotTest, WithoutPlatformsLeftWhileMiningTheBotSwitchesOff) {
    MakeIsland();
    BotCharacter* bot = Hire("Gabe", 0);
    // A full inventory would send the bot to the factory before it could run out of platforms.
    bot->GetInventory().SetCapacity(100); // never full here
    ASSERT_TRUE(RunUntil([&] { return bot->State() == EAiState::ResourceMining; }));
    // Empties the list itself; the platform the bot is already working on is finished first.
    platforms->GetCurrentLayerPlatforms().clear(); // the current layer has no platform left
    ASSERT_TRUE(RunUntil([&] { return !bot->GetNode().ActiveSelf(); }, 10.0f)) << "once its platform is broken";
    EXPECT_EQ(bot->State(), EAiState::Disabled);
}
