/*
 * Drives the island's buildings through their trigger hooks and checks what they ask of the level
 * controller, what they save and how their cameras and signs change. Each helper builds a building
 * on an inactive node, fills in its fields and only then activates it, so the component wakes up
 * fully wired. Tests call OnTriggerEnter and OnTriggerExit directly and advance time in fixed
 * frames of 1/64 s, which makes cooldowns and camera shots measurable to within a frame or two.
 * Monument progress lives in the shared progression record, which both the monument and the pier
 * read.
 */
#include <gtest/gtest.h>

#include <limits>

#include "engine/render/MaterialProperty.h"
#include "engine/render/MeshRenderer.h"
#include "game/economy/buildings/MonumentBuilding.h"
#include "game/economy/buildings/OfficeBuilding.h"
#include "game/economy/buildings/ShipDepartureBuilding.h"
#include "game/economy/buildings/UpgradesBuilding.h"
#include "tests/game/economy/BuildingsFixture.h"

namespace game::buildings_test {
namespace {

// The two ends of the priority range: a guide camera rests at the lowest value and is raised to
// the highest while its shot plays.
constexpr int32_t kLowest = std::numeric_limits<int32_t>::min();
constexpr int32_t kHighest = std::numeric_limits<int32_t>::max();

using UpgradesBuildingTest = BuildingsFixture;
using OfficeBuildingTest = BuildingsFixture;

// Re-arming takes an exit that comes after the cooldown. The exit at 1.0 s is too early and the
// one at 2.5 s is late enough, so time alone does not re-arm the garage.
TEST_F(UpgradesBuildingTest, OpensOnceAndReArmsOnlyWhenTheCarLeavesAfterTheCooldown) {
    UpgradesBuilding& garage = Build<UpgradesBuilding>("Garage");
    garage.carAnchor = garage.GetNode().CreateChild("Anchor");
    Activate(garage);

    garage.OnTriggerEnter(CarCollider());
    EXPECT_EQ(controller.upgrades, 1);
    EXPECT_EQ(controller.anchor, garage.carAnchor);

    Run(1.0f); // backs out early: stays disarmed
    garage.OnTriggerExit(CarCollider());
    garage.OnTriggerEnter(CarCollider());
    EXPECT_EQ(controller.upgrades, 1);
    Run(1.5f); // 2.5 s since the opening
    garage.OnTriggerExit(CarCollider());
    EXPECT_TRUE(garage.IsTriggerActive());
    garage.OnTriggerEnter(CarCollider());
    EXPECT_EQ(controller.upgrades, 2);

    // Other colliders are ignored.
    Run(3.0f);
    // Re-arms the garage first, so the bot below is turned away for being a bot and not because
    // the trigger is still disarmed.
    garage.OnTriggerExit(CarCollider());
    auto& bot = Carrier(0, ECharacterType::Bot);
    garage.OnTriggerEnter(ColliderOf(bot));
    EXPECT_EQ(controller.upgrades, 2);
}

// Unlike the garage, the office counts its cooldown from the exit and re-arms by itself, with no
// further exit needed.
TEST_F(OfficeBuildingTest, OpensTheHireWindowAndCanOpenAgainTwoSecondsAfterTheCarLeft) {
    OfficeBuilding& office = Activate(Build<OfficeBuilding>("Office"));
    office.OnTriggerEnter(CarCollider());
    EXPECT_EQ(controller.hiring, 1);
    EXPECT_TRUE(CarInZone());

    office.OnTriggerExit(CarCollider());
    EXPECT_FALSE(CarInZone());
    Run(1.9f);
    office.OnTriggerEnter(CarCollider());
    EXPECT_EQ(controller.hiring, 1) << "still cooling down";
    office.OnTriggerExit(CarCollider());
    // About 2.1 s after the first exit but only 0.2 s after the second, so the refused visit in
    // between did not restart the cooldown.
    Run(0.2f);
    EXPECT_TRUE(office.IsTriggerActive());
    office.OnTriggerEnter(CarCollider());
    EXPECT_EQ(controller.hiring, 2);
}

class MonumentTest : public BuildingsFixture {
protected:
    // Uses the island that is current at the call, so SetIsland and any saved progress must come
    // before it. The closing frame lets the monument update once before a test reads it.
    MonumentBuilding& MakeMonument() {
        MonumentBuilding& m = Build<MonumentBuilding>("Monument");
        engine::Node& node = m.GetNode();
        m.trigger = node.AddComponent<engine::BoxCollider>();
        m.trigger->SetIsTrigger(true);
        m.priceDisplay = node.CreateChild("PriceDisplay");
        m.priceText = m.priceDisplay->CreateChild("Text")->AddComponent<engine::Text>();
        m.fillObject = node.CreateChild("Statue")->AddComponent<engine::MeshRenderer>();
        m.mapCamera = node.CreateChild("MapCamera")->AddComponent<engine::VirtualCamera>();
        m.keyObject = node.CreateChild("Key");
        m.keyObjectStartAnchor = node.CreateChild("KeyStart");
        m.keyObjectEndAnchor = node.CreateChild("KeyEnd");
        // Lifts the end anchor above the start anchor, so the key has a distance to fly.
        m.keyObjectEndAnchor->SetLocalPosition({0, 3, 0});
        Activate(m);
        Frame();
        return m;
    }
    // The fill is a property set on this renderer, running from 0 to 1 as the share of the price
    // already paid.
    static float Fill(const MonumentBuilding& m) {
        return m.fillObject->PropertyBlock().GetFloat(engine::MaterialProperty::Fill);
    }
};

TEST_F(MonumentTest, PriceGrowsWithTheIsland) {
    // The price is 500 plus 125 per island: 500, 625 and 875 for islands 0, 1 and 3. The islands
    // must ascend, as SetIsland only ever raises the highest available one. Inside the loop the
    // name island hides the fixture's node of the same name.
    for (auto [island, price] : {std::pair{0, 500}, {1, 625}, {3, 875}}) {
        SetIsland(island);
        MonumentBuilding& m = MakeMonument();
        EXPECT_EQ(m.price, price) << "island " << island;
        EXPECT_EQ(m.priceText->text, "0/" + std::to_string(price));
        m.GetNode().Destroy();
        Frame();
    }
}

TEST_F(MonumentTest, SavedCountAtOrPastThePriceStartsCompleteWithoutTheKeyOrANewIsland) {
    // Passing false adds to the record without a save write. 600 is deliberately past the price of
    // 500, and the text still has to read 500/500.
    for (int i = 0; i < 600; ++i) progression.IncrementMonumentSpendResources(0, false);
    MonumentBuilding& m = MakeMonument();
    EXPECT_TRUE(m.IsBought());
    EXPECT_EQ(m.priceText->text, "500/500");
    EXPECT_FALSE(m.priceDisplay->ActiveSelf());
    EXPECT_FALSE(m.trigger->Enabled());
    EXPECT_FLOAT_EQ(Fill(m), 1.0f);
    // A monument completed in an earlier session must not replay its ending: no key, no camera
    // shot, no second island unlock and no input lock.
    EXPECT_FALSE(m.keyObject->ActiveSelf());
    EXPECT_EQ(m.mapCamera->Priority(), kLowest);
    EXPECT_EQ(progression.MaxAvailableLevelIdx(), 0);
    EXPECT_TRUE(input.active);
}

TEST_F(MonumentTest, FeedsOneItemPerDueStepAndAnEmptyTrunkGivesNothing) {
    MonumentBuilding& m = MakeMonument();
    auto& carrier = Carrier(4);
    m.OnTriggerEnter(ColliderOf(carrier));
    ASSERT_TRUE(RunUntil([&] { return carrier.inventory->IsEmpty(); }));
    EXPECT_EQ(m.ResourcesSpent(), 4);
    EXPECT_EQ(Level().MonumentBuildingProgressionData().ResourcesSpend(), 4);
    EXPECT_EQ(m.priceText->text, "4/500");
    // The fill is checked a frame after the count: 4 of 500 gives 0.008.
    Frame();
    EXPECT_FLOAT_EQ(Fill(m), 4.0f / 500.0f);
    Run(1.0f); // nothing left to take
    EXPECT_EQ(m.ResourcesSpent(), 4);
    EXPECT_EQ(progression.writes, 0) << "counted in memory";
    // Leaving the zone is what saves the four items, in a single write.
    m.OnTriggerExit(ColliderOf(carrier));
    EXPECT_EQ(progression.writes, 1);
}

TEST_F(MonumentTest, LastItemCompletesOpensTheNextIslandAndPlaysTheKeyShot) {
    // One short of the price, so the first of the carrier's three items completes the monument and
    // two must stay in the trunk.
    for (int i = 0; i < 499; ++i) progression.IncrementMonumentSpendResources(0, false);
    MonumentBuilding& m = MakeMonument();
    ASSERT_FALSE(m.IsBought());
    auto& carrier = Carrier(3);
    // Subscribed before the feeding starts, so the signal for the 500th item is not missed.
    SignalLog<MonumentFedSignal> fed(bus);
    m.OnTriggerEnter(ColliderOf(carrier));
    // Taken after entering, so the later comparison shows that completion itself saves without
    // waiting for the carrier to leave.
    const int writes = progression.writes;
    ASSERT_TRUE(RunUntil([&] { return m.IsBought(); }));
    ASSERT_EQ(fed.seen.size(), 2u) << "the 500th item, then the completion";
    EXPECT_EQ(fed.seen[0].ResourcesSpent, 500);
    EXPECT_FALSE(fed.seen[0].Completed);
    EXPECT_TRUE(fed.seen[1].Completed);
    EXPECT_EQ(fed.seen[1].Price, 500);
    const double completed = Now();
    EXPECT_EQ(carrier.inventory->Count(), 2) << "one item was enough";
    EXPECT_EQ(progression.MaxAvailableLevelIdx(), 1);
    EXPECT_GT(progression.writes, writes);
    EXPECT_EQ(m.priceText->text, "500/500");
    EXPECT_TRUE(m.keyObject->ActiveSelf());
    EXPECT_FALSE(input.active);

    ASSERT_TRUE(RunUntil([&] { return m.mapCamera->Priority() == kHighest; }));
    // The tolerance is two frames, about 0.03 s, because RunUntil notices a change only between
    // frames.
    EXPECT_NEAR(Now() - completed, 2.5, 2 * kDt) << "flight, hold and shrink";
    EXPECT_FALSE(m.keyObject->ActiveSelf());
    ASSERT_TRUE(RunUntil([&] { return input.active; }));
    // Input comes back 3 s after the map camera took over, and the camera drops back by the same
    // moment.
    EXPECT_NEAR(Now() - completed, 5.5, 2 * kDt);
    EXPECT_EQ(m.mapCamera->Priority(), kLowest);
    Run(2.0f);
    EXPECT_EQ(progression.MaxAvailableLevelIdx(), 1) << "opened once";
}

class PierTest : public BuildingsFixture {
protected:
    ShipDepartureBuilding& MakePier(bool mapEnabled) {
        ShipDepartureBuilding& pier = Build<ShipDepartureBuilding>("Pier");
        engine::Node& node = pier.GetNode();
        pier.mapTextObject = node.CreateChild("MapSign");
        pier.lockIconObject = node.CreateChild("Lock");
        pier.guideCameraMap = node.CreateChild("PierCamera")->AddComponent<engine::VirtualCamera>();
        pier.guideCameraMonument = node.CreateChild("MonumentCamera")->AddComponent<engine::VirtualCamera>();
        pier.isMapEnabled = mapEnabled;
        Activate(pier);
        Frame();
        return pier;
    }
    // Joins the visible signs into one word. Both at once would read lockmap and neither would be
    // empty, so a single comparison also proves that the other sign is hidden.
    static std::string View(const ShipDepartureBuilding& p) {
        return std::string(p.lockIconObject->ActiveSelf() ? "lock" : "") + (p.mapTextObject->ActiveSelf() ? "map" : "");
    }
    // Raises the current island's count in memory only. No monument has to exist, since the pier
    // reads the record.
    void FeedMonument(int count) {
        for (int i = 0; i < count; ++i) progression.IncrementMonumentSpendResources(progression.CurrentLevelIdx(), false);
    }
};

TEST_F(PierTest, MapDisabledShowsTheLockAndDrivingInDoesNothing) {
    ShipDepartureBuilding& pier = MakePier(false);
    EXPECT_EQ(View(pier), "lock");
    pier.OnTriggerEnter(CarCollider());
    EXPECT_EQ(controller.map, 0);
    EXPECT_FALSE(CarInZone());
    FeedMonument(500);
    Frame();
    EXPECT_EQ(View(pier), "lock") << "a complete monument alone does not open the map";
}

// Island 2 asks for 500 + 2 * 125 = 750, so 749 keeps the lock and one more item swaps it for the
// map sign. The lock is only a sign here: with the map enabled, driving in opens it regardless.
TEST_F(PierTest, MapEnabledOpensWhileTheLockShowsUntilTheMonumentCountReachesThePrice) {
    SetIsland(2);
    ShipDepartureBuilding& pier = MakePier(true);
    EXPECT_EQ(pier.MonumentPrice(), 750);
    EXPECT_EQ(View(pier), "lock");
    pier.OnTriggerEnter(CarCollider());
    EXPECT_EQ(controller.map, 1);
    EXPECT_TRUE(CarInZone());

    const int writes = progression.writes;
    FeedMonument(749);
    Frame();
    EXPECT_EQ(View(pier), "lock");
    FeedMonument(1);
    Frame();
    EXPECT_EQ(View(pier), "map") << "from the live record, before any write";
    EXPECT_EQ(progression.writes, writes);
}

// An early exit is ignored as a whole, so the car's zone flag stays set too, where the office
// clears it at once. The second exit, 2.5 s after the opening, re-arms the pier and clears the
// flag.
TEST_F(PierTest, LeavingBeforeTheCooldownKeepsThePierDisarmedAndTheCarFlagged) {
    ShipDepartureBuilding& pier = MakePier(true);
    pier.OnTriggerEnter(CarCollider());
    Run(1.0f);
    pier.OnTriggerExit(CarCollider());
    EXPECT_FALSE(pier.IsTriggerActive());
    EXPECT_TRUE(CarInZone());
    pier.OnTriggerEnter(CarCollider());
    EXPECT_EQ(controller.map, 1);
    Run(1.5f);
    pier.OnTriggerExit(CarCollider());
    EXPECT_TRUE(pier.IsTriggerActive());
    EXPECT_FALSE(CarInZone());
    pier.OnTriggerEnter(CarCollider());
    EXPECT_EQ(controller.map, 2);
}

TEST_F(PierTest, TourShowsThePierThenTheUnfinishedMonument) {
    struct Case {
        int fed;
        double inputOff;
    };
    // The order of the cases matters: both feed the same record, so the counts add up to 0 and
    // then 500. With the monument unfinished its shot adds 3 s, which gives 6.5 s without input
    // against 3.5 s.
    for (const Case& c : {Case{0, 6.5}, Case{500, 3.5}}) {
        SCOPED_TRACE(c.fed);
        FeedMonument(c.fed);
        ShipDepartureBuilding& pier = MakePier(true);
        EXPECT_EQ(pier.guideCameraMap->Priority(), kLowest);
        const double started = Now();
        pier.ActivateGuideCamera();
        EXPECT_FALSE(input.active);
        EXPECT_EQ(pier.guideCameraMap->Priority(), kHighest);
        // One frame past the 3 s pier shot, so the switch to the next camera has already happened.
        Run(3.0f + kDt);
        EXPECT_EQ(pier.guideCameraMap->Priority(), kLowest);
        EXPECT_EQ(pier.guideCameraMonument->Priority(), c.fed < 500 ? kHighest : kLowest);
        ASSERT_TRUE(RunUntil([&] { return input.active; }));
        EXPECT_NEAR(Now() - started, c.inputOff, 2 * kDt);
        EXPECT_EQ(pier.guideCameraMonument->Priority(), kLowest);
        pier.GetNode().Destroy();
        Frame();
    }
}

} // namespace
} // namespace game::buildings_test
