/*
 * Drives a zone that drains coins from a car standing in it, frame by frame on a simulated clock,
 * and checks pace, saved progress, animation and guide camera. A payment test fills the wallet,
 * makes a zone with a price, sends the car's collider in and steps frames until a condition holds.
 * Coins leave one at a time while the spent count goes up in the zone and, for most building
 * types, in the level's progression record. Wallet and progression are separate documents with
 * their own write counters, so the tests check that both get written.
 */
#include <gtest/gtest.h>

#include <limits>

#include "engine/core/Log.h"
#include "tests/game/economy/BuildingsFixture.h"

namespace game::buildings_test {
namespace {

using BuyZoneTest = BuildingsFixture;

bool Bouncing(const BuyZone& zone) { return zone.animator->GetBool("Bouncing"); }

TEST_F(BuyZoneTest, PriceShorterThanAFramePaysOneCoinPerFrame) {
    SetCoins(500);
    BuyZone& zone = MakeZone(EBuildingType::UPDATES, 100);
    int bought = 0;
    // The callback counts instead of setting a flag, so a second purchase during the extra second
    // below would show up as 2.
    zone.OnBought = [&] { ++bought; };
    SignalLog<BuyZonePaidSignal> paid(bus);
    EXPECT_EQ(zone.priceText->text, "100");

    zone.OnTriggerEnter(CarCollider());
    EXPECT_TRUE(CarInZone());
    const double entered = Now();
    int32_t before = Coins();
    // The condition doubles as a per-frame probe: it compares the wallet with the previous frame
    // before deciding whether to stop. With a wait of 0.015 s per coin, a zone that caught up on
    // lost time could take two coins in one long frame, and the lower bound of before - 1 rejects
    // that.
    ASSERT_TRUE(RunUntil([&] {
        EXPECT_GE(Coins(), before - 1) << "never more than one coin a frame";
        before = Coins();
        return bought > 0;
    }));
    // 1.5 / 100 is shorter than a frame: one coin on each of 100 frames, then the purchase.
    EXPECT_NEAR(Now() - entered, 102 * kDt, 1e-6);
    EXPECT_EQ(Coins(), 400);
    EXPECT_EQ(zone.MoneySpent(), 100);
    EXPECT_EQ(Level().UpgradesBuildingProgressionData().BuyZoneCoinsSpend(), 100);
    EXPECT_EQ(zone.priceText->text, "0");
    EXPECT_FLOAT_EQ(zone.fillImage->fillAmount, 1.0f);
    EXPECT_FALSE(Bouncing(zone));
    EXPECT_FALSE(CarInZone()) << "the car is let go once the price is paid";
    // A hundred coins lead to a single write of each document. Progress is kept in memory while
    // the car pays and is saved when the payment ends.
    EXPECT_EQ(userSave.writes, 1);
    EXPECT_EQ(progression.writes, 1);

    Run(1.0f);
    EXPECT_EQ(bought, 1);
    EXPECT_EQ(Coins(), 400);

    // One signal per coin (for the sound), then one for the purchase.
    ASSERT_EQ(paid.seen.size(), 101u);
    // The entries at 0 to 99 carry the running totals 1 to 100 and are not completed. The last
    // entry repeats the total of 100 with Completed set, so a listener must tell the two kinds
    // apart by that flag and not by the amount.
    for (int i = 0; i < 100; ++i) {
        EXPECT_EQ(paid.seen[i].MoneySpent, i + 1);
        EXPECT_FALSE(paid.seen[i].Completed);
    }
    EXPECT_TRUE(paid.seen.back().Completed);
    EXPECT_EQ(paid.seen.back().BuildingType, EBuildingType::UPDATES);
    EXPECT_EQ(paid.seen.back().MoneySpent, 100);
    EXPECT_EQ(paid.seen.back().Price, 100);
}

TEST_F(BuyZoneTest, LargerDelayPaysOnTheFirstFrameThatFullyWaitedIt) {
    SetCoins(500);
    BuyZone& zone = MakeZone(EBuildingType::OFFICE, 30);
    // The delay is 1.5 seconds divided by the price, here 1.5 / 30 = 0.05, which makes the whole
    // payment last about 1.5 seconds.
    ASSERT_FLOAT_EQ(zone.MoneyTransferDelay(), 0.05f);
    zone.OnTriggerEnter(CarCollider());
    std::vector<double> coinTimes;
    int32_t before = Coins();
    ASSERT_TRUE(RunUntil([&] {
        if (Coins() != before) coinTimes.push_back(Now());
        before = Coins();
        return zone.IsPaid();
    }));
    ASSERT_EQ(coinTimes.size(), 30u);
    // Starts at 1 because a gap needs two coins. The lower bound allows a microsecond for rounding
    // in the summed clock. The upper bound takes one frame off the gap: if the remainder still
    // reached 0.05, the previous frame had already waited long enough and should have paid.
    for (size_t i = 1; i < coinTimes.size(); ++i) {
        const double gap = coinTimes[i] - coinTimes[i - 1];
        EXPECT_GE(gap, 0.05 - 1e-6);
        EXPECT_LT(gap - kDt, 0.05) << "coin " << i << " came a frame late";
    }
}

// With 40 coins against a price of 100 the payment stalls part way. The exit saves it, and a
// second zone of the same building type picks up the record: 100 - 40 leaves 60 on the label and
// 40 / 100 fills 0.4 of the image.
TEST_F(BuyZoneTest, LeavingPartWayWritesBothDocumentsAndTheNextStartResumes) {
    SetCoins(40);
    BuyZone& zone = MakeZone(EBuildingType::MONUMENT, 100);
    zone.OnTriggerEnter(CarCollider());
    ASSERT_TRUE(RunUntil([&] { return zone.MoneySpent() == 40; }));
    Run(0.5f); // the wallet is empty: the zone waits, not bouncing
    EXPECT_FALSE(Bouncing(zone));
    zone.OnTriggerExit(CarCollider());
    EXPECT_FALSE(CarInZone());
    EXPECT_EQ(userSave.writes, 1);
    EXPECT_EQ(progression.writes, 1);
    EXPECT_EQ(Coins(), 0);
    EXPECT_EQ(Level().MonumentBuildingProgressionData().BuyZoneCoinsSpend(), 40);

    // The next island start builds the zone again from the saved record.
    zone.GetNode().Destroy();
    Frame();
    BuyZone& again = MakeZone(EBuildingType::MONUMENT, 100, "ZoneAgain");
    Frame();
    EXPECT_EQ(again.MoneySpent(), 40);
    EXPECT_EQ(again.priceText->text, "60");
    EXPECT_FLOAT_EQ(again.fillImage->fillAmount, 0.4f);
}

// The car stays in the zone here. The pending writes are flushed directly after 10 of 100 coins,
// which shows that an unfinished payment is registered for saving without the zone's exit handler.
// A second flush still succeeds but writes nothing, because the first one left no changes behind.
TEST_F(BuyZoneTest, ExitWhilePayingWritesWhatWasPaid) {
    SetCoins(100);
    BuyZone& zone = MakeZone(EBuildingType::OFFICE, 100);
    zone.OnTriggerEnter(CarCollider());
    ASSERT_TRUE(RunUntil([&] { return zone.MoneySpent() == 10; }));
    ASSERT_EQ(userSave.writes + progression.writes, 0);
    EXPECT_TRUE(pendingWrites.FlushAll());
    EXPECT_EQ(userSave.writes, 1);
    EXPECT_EQ(progression.writes, 1);
    EXPECT_TRUE(pendingWrites.FlushAll());
    EXPECT_EQ(userSave.writes, 1) << "nothing new to write";
}

TEST_F(BuyZoneTest, DryWalletStopsTheBounceAndFreshCoinsResumeWhereItStopped) {
    SetCoins(70);
    BuyZone& zone = MakeZone(EBuildingType::UPDATES, 100);
    zone.OnTriggerEnter(CarCollider());
    ASSERT_TRUE(RunUntil([&] { return zone.MoneySpent() == 70; }));
    // Subscribed after the 70th coin, so the log starts empty and holds just what the zone sends
    // while the wallet is dry.
    SignalLog<BuyZonePaidSignal> paid(bus);
    Frame();
    EXPECT_TRUE(Bouncing(zone) == false) << "no coin, no bounce";
    Run(1.0f);
    EXPECT_EQ(zone.MoneySpent(), 70);
    EXPECT_EQ(zone.priceText->text, "30");
    EXPECT_TRUE(CarInZone());
    EXPECT_TRUE(paid.seen.empty()) << "an empty wallet pays nothing, so nothing is heard";

    // The car has not left, so no new trigger is needed. The wait for a coin ran out long ago, and
    // the first frame with money pays exactly one: 70 becomes 71, although 5 coins are there.
    SetCoins(5);
    Frame();
    EXPECT_EQ(zone.MoneySpent(), 71);
    EXPECT_TRUE(Bouncing(zone));
    EXPECT_EQ(Level().UpgradesBuildingProgressionData().BuyZoneCoinsSpend(), 71);
}

// A factory zone takes its price from the wallet, 10 - 5 = 5, but none of the three building
// records may change, since they belong to other buildings.
TEST_F(BuyZoneTest, FactoryZoneKeepsNoCounter) {
    SetCoins(10);
    BuyZone& zone = MakeZone(EBuildingType::FACTORY, 5);
    zone.OnTriggerEnter(CarCollider());
    ASSERT_TRUE(RunUntil([&] { return zone.IsPaid(); }));
    EXPECT_EQ(Coins(), 5);
    EXPECT_EQ(Level().UpgradesBuildingProgressionData().BuyZoneCoinsSpend(), 0);
    EXPECT_EQ(Level().OfficeBuildingProgressionData().BuyZoneCoinsSpend(), 0);
    EXPECT_EQ(Level().MonumentBuildingProgressionData().BuyZoneCoinsSpend(), 0);
}

class BuyZoneFreePriceTest : public BuildingsFixture, public ::testing::WithParamInterface<int32_t> {};

TEST_P(BuyZoneFreePriceTest, NonPositivePriceIsHandedOverAtOnceWithAWarningNamingTheZone) {
    SetCoins(10);
    // The capture has to exist before the zone is made, or a warning logged during its setup would
    // be missed.
    engine::LogCapture log;
    BuyZone& zone = MakeZone(EBuildingType::OFFICE, GetParam(), "OfficeZone");
    int bought = 0;
    zone.OnBought = [&] { ++bought; };
    Frame();
    EXPECT_TRUE(log.Contains("OfficeZone")) << "the warning names the zone";
    // Entering is still what triggers the handover. The wallet must stay at 10: a price of -5 must
    // neither charge the player nor pay coins out, and the label shows 0 instead of the negative
    // number.
    zone.OnTriggerEnter(CarCollider());
    Frame();
    EXPECT_EQ(bought, 1);
    EXPECT_EQ(Coins(), 10);
    EXPECT_EQ(zone.priceText->text, "0");
    EXPECT_FALSE(CarInZone());
}

INSTANTIATE_TEST_SUITE_P(Prices, BuyZoneFreePriceTest, ::testing::Values(0, -5));

TEST_F(BuyZoneTest, GuideCameraTakesTheShotInRealTimeAndGivesTheControlsBackHalfASecondLater) {
    BuyZone& zone = MakeZone(EBuildingType::UPDATES, 10);
    Frame();
    EXPECT_EQ(zone.guideCamera->Priority(), std::numeric_limits<int32_t>::min()) << "idle until its building unlocks";
    world.GetTime().SetTimeScale(0.25f); // the shot does not stretch with the game's time
    zone.ActivateGuideCamera();
    EXPECT_FALSE(input.active);
    EXPECT_EQ(zone.guideCamera->Priority(), std::numeric_limits<int32_t>::max());
    EXPECT_TRUE(Bouncing(zone));
    EXPECT_FLOAT_EQ(zone.animator->GetFloat("Slowdown"), 1.0f);
    // The two runs bracket the end of the shot: still on at 2.95 s, over at 3.05 s. On scaled time
    // a three-second shot would last twelve seconds here. Input is still off at 3.05 s and back by
    // 3.55 s, so the controls return after the camera has let go.
    Run(2.95f);
    EXPECT_EQ(zone.guideCamera->Priority(), std::numeric_limits<int32_t>::max());
    Run(0.1f);
    EXPECT_EQ(zone.guideCamera->Priority(), std::numeric_limits<int32_t>::min());
    EXPECT_FALSE(Bouncing(zone));
    EXPECT_FALSE(input.active);
    Run(0.5f);
    EXPECT_TRUE(input.active);
}

} // namespace
} // namespace game::buildings_test
