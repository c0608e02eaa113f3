/*
 * Checks how a factory turns carried items into coins: what an item pays, the order and pace of
 * unloading, whose turn it is, and when the coins are written to the save. A test fills a trunk
 * with Carrier, reports contacts by calling OnTriggerEnter and OnTriggerExit itself, then steps
 * frames until Coins() shows the landings. Leaving the trunk, landing and writing are three
 * separate moments, so several tests hold one against another on the same clock. Where SetIsland
 * is not called an item pays 1 coin, and the coin total doubles as a count of items paid.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "tests/game/economy/FactoryFixture.h"

namespace game::factory_test {
namespace {

using FactoryTest = FactoryFixture;

// One row of the price table: a zero-based island index, a money tier that may lie outside the
// configured table on purpose, and the whole coins one item should pay.
struct PriceCase {
    int levelIdx;
    int moneyTier;
    int32_t expected;
};

class FactoryPriceTest : public FactoryFixture, public ::testing::WithParamInterface<PriceCase> {};

// SetIsland only fills the progression save and fires no signal, so it has to run before
// MakeFactory for the new factory to start with that tier.
TEST_P(FactoryPriceTest, PaysFloorOfTierValuePlusIslandIndex) {
    const PriceCase c = GetParam();
    SetIsland(c.levelIdx, c.moneyTier);
    FactoryBuilding& factory = MakeFactory();
    EXPECT_EQ(factory.CostsPerResource(), c.expected);
    EXPECT_EQ(label->text, std::to_string(c.expected));
}

// The configured tier values are 1.0, 1.5 and 3.5. For {2, 2} the price is floor(3.5) + 2 = 5, and
// tier 9 is held to the last index, 2, which gives the same 5.
INSTANTIATE_TEST_SUITE_P(Table, FactoryPriceTest,
                         ::testing::Values(PriceCase{0, 0, 1},   // 1.0 on the first island
                                           PriceCase{0, 1, 1},   // 1.5 rounds down
                                           PriceCase{1, 1, 2},   // 1.5 + 1
                                           PriceCase{2, 2, 5},   // 3.5 + 2
                                           PriceCase{2, 9, 5},   // past the table: the last tier
                                           PriceCase{3, -4, 4})); // below the table: the first tier

// Starts at floor(1.0) + 1 = 2 coins. Tier 2 makes it floor(3.5) + 1 = 4, and both the price and
// the sign must follow without the factory being rebuilt.
TEST_F(FactoryTest, CarUpgradeOnTheCurrentIslandRecomputesPriceAndLabel) {
    SetIsland(1, 0);
    FactoryBuilding& factory = MakeFactory();
    ASSERT_EQ(factory.CostsPerResource(), 2);

    CarProgressionData upgraded;
    upgraded.CostsPerUnitTier = 2;
    // The save is updated before the signal goes out, so a listener finds the same tier in the
    // save and in the signal. The signal has to be fired here because the fixture's progression
    // save is not wired to the bus.
    progression.UpdateLevelCarData(1, upgraded);
    bus.TryFire(CarProgressionUpdatedSignal{upgraded});
    EXPECT_EQ(factory.CostsPerResource(), 4);
    EXPECT_EQ(label->text, "4");
}

TEST_F(FactoryTest, TenItemsLeaveNewestFirstOneDelayApartAndOneWriteFollowsTheLastLanding) {
    SetIsland(2, 2); // 5 coins an item
    FactoryBuilding& factory = MakeFactory();
    TestCollector& car = Carrier(10);
    // Reversed trunk order: the item loaded last is expected to leave first.
    std::vector<ResourceDropItem*> expectedOrder(car.inventory->Items.rbegin(), car.inventory->Items.rend());
    ASSERT_EQ(expectedOrder.size(), 10u);

    factory.OnTriggerEnter(ColliderOf(car));
    const double entered = Now();
    std::vector<double> popTimes;
    std::vector<ResourceDropItem*> popped;
    // A copy of the trunk from the previous check. When the trunk shrinks, the last entry of this
    // copy is the item that has just left.
    std::vector<ResourceDropItem*> before = car.inventory->Items;
    double lastLanding = -1;
    int32_t coins = Coins();
    ASSERT_TRUE(RunUntil([&] {
        if (car.inventory->Items.size() < before.size()) {
            popped.push_back(before.back());
            popTimes.push_back(Now());
            before = car.inventory->Items;
        }
        // Two landings between checks would show as a step of 10 and fail, so this also proves
        // that the landings come one at a time. The final landing is timed before the loop ends,
        // because the 50-coin test comes after it.
        if (Coins() != coins) {
            EXPECT_EQ(Coins() - coins, 5) << "each landing pays one item";
            coins = Coins();
            lastLanding = Now();
            EXPECT_GT(factory.HopperPunchValue(), 0.0f);
        }
        return Coins() == 50;
    }));

    EXPECT_EQ(popped, expectedOrder);
    EXPECT_NEAR(popTimes.front() - entered, kDt, 1e-6) << "the first item goes on the next frame";
    // The factory can act only on a frame, so a gap may overshoot the delay by up to one frame but
    // never undercut it. A delay of 0.1 would be met on the seventh frame, at 7/64 = 0.109.
    for (size_t i = 1; i < popTimes.size(); ++i) {
        const double gap = popTimes[i] - popTimes[i - 1];
        EXPECT_GE(gap, factory.delayBetweenCarUnloading - 1e-6);
        EXPECT_LE(gap, factory.delayBetweenCarUnloading + kDt + 1e-6);
    }
    EXPECT_EQ(seen.exchanged, std::vector<int32_t>(10, 5));
    EXPECT_EQ(seen.balances.back(), 50);
    EXPECT_TRUE(userSave.writes.empty()) << "coins are added without a write";

    // Brackets the write: nothing at 1.9 seconds after the last landing, exactly one by 2.1. A
    // timer started at an earlier landing would run out too soon.
    world.Advance(1.9f, kDt);
    EXPECT_TRUE(userSave.writes.empty());
    world.Advance(0.2f, kDt);
    ASSERT_EQ(userSave.writes.size(), 1u);
    EXPECT_NEAR(userSave.writes[0] - lastLanding, FactoryBuilding::kSaveDelay, kDt + 1e-6);
    EXPECT_FALSE(factory.HasUnloadedItems());

    // A long idle stretch shows that the write does not repeat once no coins are waiting.
    world.Advance(5.0f, kDt);
    EXPECT_EQ(userSave.writes.size(), 1u);
}

TEST_F(FactoryTest, EachLandingPressesTheHopperWhichSpringsBackToRest) {
    FactoryBuilding& factory = MakeFactory();
    engine::Node& hopper = *factory.hopperTransform;
    TestCollector& car = Carrier(1);
    factory.OnTriggerEnter(ColliderOf(car));
    ASSERT_TRUE(RunUntil([&] { return Coins() == 1; }));
    // Items land after the factory's update: pressed by exactly a quarter.
    EXPECT_FLOAT_EQ(factory.HopperPunchValue(), 0.25f);
    // The next factory update moves the hopper. A press of 0.25 over the one-unit travel from y 3
    // to y 2 puts it no lower than 2.75, and the spring may already have lifted it a little.
    Frame();
    EXPECT_LT(hopper.Position().y, 3.0f);
    EXPECT_GT(hopper.Position().y, 2.75f - 1e-3);
    world.Advance(1.0f, kDt);
    EXPECT_EQ(factory.HopperPunchValue(), 0.0f);
    EXPECT_NEAR(hopper.Position().y, 3.0f, 1e-3);
}

TEST_F(FactoryTest, LeavingWhileItemsFlyDefersTheWriteToTheLastLanding) {
    FactoryBuilding& factory = MakeFactory();
    TestCollector& car = Carrier(2);
    factory.OnTriggerEnter(ColliderOf(car));
    ASSERT_TRUE(RunUntil([&] { return car.inventory->IsEmpty(); }));
    factory.OnTriggerExit(ColliderOf(car)); // both items are still in the air
    const double left = Now();
    EXPECT_TRUE(factory.Collectors().empty());
    ASSERT_TRUE(RunUntil([&] { return Coins() == 2; }));
    const double landed = Now();
    // Makes the leave and the last landing clearly different moments, so that the check below can
    // tell a delay counted from the landing from one counted from the exit.
    ASSERT_GT(landed - left, 0.1);

    // Long enough for a delay started at either moment to run out, so a second write would be
    // seen.
    world.Advance(4.0f, kDt);
    ASSERT_EQ(userSave.writes.size(), 1u);
    EXPECT_NEAR(userSave.writes[0] - landed, FactoryBuilding::kSaveDelay, kDt + 1e-6);
}

// A bot's items add to the balance and announce the new total, but the sale signal and the
// first-exchange event are kept for the player's car.
TEST_F(FactoryTest, BotIsPaidWithoutExchangeSignalOrFirstExchange) {
    FactoryBuilding& factory = MakeFactory();
    TestCollector& bot = Carrier(3, ECharacterType::Bot);
    factory.OnTriggerEnter(ColliderOf(bot));
    ASSERT_TRUE(RunUntil([&] { return Coins() == 3; }));
    EXPECT_TRUE(seen.exchanged.empty());
    EXPECT_EQ(seen.firstExchanges, 0);
    EXPECT_FALSE(factory.FirstCarExchanged());
    EXPECT_EQ(seen.balances.back(), 3);
}

TEST_F(FactoryTest, FirstExchangeIsRaisedOncePerFactoryInstance) {
    FactoryBuilding& factory = MakeFactory();
    TestCollector& car = Carrier(3);
    factory.OnTriggerEnter(ColliderOf(car));
    ASSERT_TRUE(RunUntil([&] { return Coins() == 1; }));
    // RunUntil stops at the first coin, so the event belongs to the first landing and not to the
    // end of the unloading.
    EXPECT_EQ(seen.firstExchanges, 1);
    ASSERT_TRUE(RunUntil([&] { return Coins() == 3; }));
    factory.OnTriggerExit(ColliderOf(car));
    TestCollector& again = Carrier(2);
    factory.OnTriggerEnter(ColliderOf(again));
    ASSERT_TRUE(RunUntil([&] { return Coins() == 5; }));
    EXPECT_EQ(seen.firstExchanges, 1);

    // A new factory (the next island load) starts over.
    factory.GetNode().Destroy();
    Frame();
    // MakeFactory hooks the new factory to the same counter, so the total goes from 1 to 2. The
    // coins live in the save and carry on from 5 to 6.
    FactoryBuilding& next = MakeFactory();
    TestCollector& third = Carrier(1);
    next.OnTriggerEnter(ColliderOf(third));
    ASSERT_TRUE(RunUntil([&] { return Coins() == 6; }));
    EXPECT_EQ(seen.firstExchanges, 2);
}

// The queue is strictly first come, first served: an empty carrier at the front holds up a full
// one behind it until it leaves the zone.
TEST_F(FactoryTest, OnlyTheFirstCarrierIsUnloadedEvenWhenItHasNothingLeft) {
    FactoryBuilding& factory = MakeFactory();
    TestCollector& empty = Carrier(0, ECharacterType::Bot);
    TestCollector& full = Carrier(2);
    factory.OnTriggerEnter(ColliderOf(empty));
    factory.OnTriggerEnter(ColliderOf(full));
    world.Advance(2.0f, kDt);
    EXPECT_EQ(full.inventory->Count(), 2);
    EXPECT_EQ(Coins(), 0);

    factory.OnTriggerExit(ColliderOf(empty));
    ASSERT_TRUE(RunUntil([&] { return Coins() == 2; }));
    EXPECT_TRUE(full.inventory->IsEmpty());
}

TEST_F(FactoryTest, EnteringTwiceKeepsOnePlaceAndLeavesWithTheLastCollider) {
    FactoryBuilding& factory = MakeFactory();
    TestCollector& car = Carrier(0);
    // A second collider on a child node, so the body and the bumper can enter and leave separately
    // while belonging to one carrier.
    auto* second = car.GetNode().CreateChild("Bumper")->AddComponent<engine::BoxCollider>();
    factory.OnTriggerEnter(ColliderOf(car));
    factory.OnTriggerEnter(*second);
    EXPECT_EQ(factory.Collectors().size(), 1u);
    EXPECT_EQ(factory.Car(), &car);
    // A factory that dropped the carrier at the first exit would lose a car whose body is still in
    // the zone.
    factory.OnTriggerExit(*second);
    EXPECT_EQ(factory.Collectors().size(), 1u) << "the body is still inside";
    factory.OnTriggerExit(ColliderOf(car));
    EXPECT_TRUE(factory.Collectors().empty());
    EXPECT_EQ(factory.Car(), nullptr);
}

TEST_F(FactoryTest, CarrierBeingDestroyedInsideTheZoneLeavesTheQueue) {
    FactoryBuilding& factory = MakeFactory();
    TestCollector& bot = Carrier(0, ECharacterType::Bot);
    factory.OnTriggerEnter(ColliderOf(bot));
    // Fetched before Destroy, since ColliderOf looks the component up and would find nothing
    // afterwards. The factory meets the same limit and must match the exit without finding the
    // collector through its node.
    engine::Collider& body = ColliderOf(bot);
    bot.Destroy(); // its components are no longer found from now on
    factory.OnTriggerExit(body);
    EXPECT_TRUE(factory.Collectors().empty());
}

TEST_F(FactoryTest, ItemsStillFlyingWhenTheFactoryGoesLandWithoutIt) {
    FactoryBuilding& factory = MakeFactory();
    factory.factoryTransform = island->CreateChild("Yard"); // items fly outside the factory's own node
    TestCollector& car = Carrier(2);
    factory.OnTriggerEnter(ColliderOf(car));
    ASSERT_TRUE(RunUntil([&] { return car.inventory->IsEmpty(); }));
    ASSERT_LE(Coins(), 1) << "at most the first item landed while the factory stood";
    // The items hang under the separate yard node, so they outlive the factory and can still
    // finish their flight and return to the pool.
    factory.GetNode().Destroy();
    world.Advance(2.0f, kDt);
    EXPECT_EQ(Coins(), 2) << "both items left the trunk: those still flying are paid as the factory goes";
    EXPECT_EQ(pool->GetNode().GetComponentsInChildren<ResourceDropItem>(true).size(), 2u) << "both items are back in the pool";
}

// Closing the game or leaving the island mid-sale switches the factory off with
// items on their way to the hopper: they are paid and written at once, and a
// landing that still comes later pays nothing more.
TEST_F(FactoryTest, SwitchingOffMidSalePaysTheItemsInFlightOnce) {
    FactoryBuilding& factory = MakeFactory();
    factory.factoryTransform = island->CreateChild("Yard");
    TestCollector& car = Carrier(3);
    factory.OnTriggerEnter(ColliderOf(car));
    ASSERT_TRUE(RunUntil([&] { return car.inventory->IsEmpty(); }));
    ASSERT_LT(Coins(), 3);
    // At 1 coin an item, the 3 items split into those already paid and those flying: with 1 coin
    // in the save, 2 must be in flight.
    ASSERT_EQ(factory.ItemsInFlight(), 3 - Coins());
    factory.GetNode().SetActive(false);
    // Checked before another frame runs, so the payment has to happen inside SetActive itself.
    EXPECT_EQ(Coins(), 3);
    EXPECT_EQ(factory.ItemsInFlight(), 0);
    ASSERT_EQ(userSave.writes.size(), 1u) << "the coins are written as the factory goes";
    EXPECT_TRUE(seen.exchanged.size() < 3u) << "no sale effect for the items paid while switched off";
    // Time passes both while the factory is off and after it is back on, so a late landing has its
    // chance to pay twice in either state.
    world.Advance(3.0f, kDt);
    factory.GetNode().SetActive(true);
    world.Advance(3.0f, kDt);
    EXPECT_EQ(Coins(), 3);
    TestCollector& next = Carrier(1);
    // The earlier car never reported an exit. Switching off empties the queue, which is why the
    // new carrier is served at once.
    factory.OnTriggerEnter(ColliderOf(next));
    ASSERT_TRUE(RunUntil([&] { return Coins() == 4; }));
    world.Advance(2.0f, kDt);
    EXPECT_EQ(Coins(), 4) << "the next sale pays as usual";
}

TEST_F(FactoryTest, ItemsRidingInATrunkAreNotCarriers) {
    FactoryBuilding& factory = MakeFactory();
    TestCollector& car = Carrier(1);
    engine::Collider* itemCollider = car.inventory->Items[0]->GetNode().GetComponentInChildren<engine::Collider>(true);
    ASSERT_NE(itemCollider, nullptr);
    // Cargo must not start a sale: neither the item nor the car that holds it may be queued
    // through the item's collider.
    factory.OnTriggerEnter(*itemCollider);
    EXPECT_TRUE(factory.Collectors().empty());
}

// An empty car driving through between the leave and its write must not drop
// the write of coins that are still only in memory.
TEST_F(FactoryTest, EmptyCarPassingThroughBeforeTheWriteStillGetsTheCoinsWritten) {
    FactoryBuilding& factory = MakeFactory();
    TestCollector& car = Carrier(1);
    factory.OnTriggerEnter(ColliderOf(car));
    ASSERT_TRUE(RunUntil([&] { return Coins() == 1; }));
    factory.OnTriggerExit(ColliderOf(car));
    // Shorter than the save delay, so the write is still pending when the car comes back with
    // nothing to sell.
    world.Advance(0.5f, kDt);
    factory.OnTriggerEnter(ColliderOf(car));
    Frame();
    factory.OnTriggerExit(ColliderOf(car));
    world.Advance(3.0f, kDt);
    EXPECT_EQ(userSave.writes.size(), 1u);
}

TEST_F(FactoryTest, SwitchingOffWritesPendingCoinsAtOnceInsteadOfDroppingThem) {
    FactoryBuilding& factory = MakeFactory();
    TestCollector& car = Carrier(1);
    factory.OnTriggerEnter(ColliderOf(car));
    ASSERT_TRUE(RunUntil([&] { return Coins() == 1; }));
    factory.GetNode().SetActive(false);
    EXPECT_EQ(userSave.writes.size(), 1u);
    EXPECT_TRUE(factory.Collectors().empty());
    world.Advance(3.0f, kDt);
    EXPECT_EQ(userSave.writes.size(), 1u) << "the cancelled delayed write does not follow";
}

// Zero and negative counts are ignored outright: no coins, no signal, and no mark that would cause
// a write later.
TEST_F(FactoryTest, ExchangingNothingChangesNothing) {
    FactoryBuilding& factory = MakeFactory();
    factory.ExchangeResource(0, true);
    factory.ExchangeResource(-3, true);
    EXPECT_EQ(Coins(), 0);
    EXPECT_TRUE(seen.exchanged.empty());
    EXPECT_FALSE(factory.HasUnloadedItems());
}

// The price is floor(1.5) + 1 = 2. The player's 3 items pay 6 and the bot's 2 pay 4, making 10
// coins, yet only the 6 is announced.
TEST_F(FactoryTest, ExchangeResourcePaysCountTimesPriceAndSignalsOnlyPlayers) {
    SetIsland(1, 1); // 2 coins an item
    FactoryBuilding& factory = MakeFactory();
    factory.ExchangeResource(3, true);
    factory.ExchangeResource(2, false);
    EXPECT_EQ(Coins(), 10);
    EXPECT_EQ(seen.exchanged, std::vector<int32_t>{6});
    // HasUnloadedItems is true while paid coins still wait for their write. ExchangeResource only
    // sets that state and does not save.
    EXPECT_TRUE(factory.HasUnloadedItems());
    EXPECT_TRUE(userSave.writes.empty());
}

} // namespace
} // namespace game::factory_test
