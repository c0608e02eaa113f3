/*
 * Follows one island's buildings from locked to unlocked to bought and checks which scene objects
 * and arrows are shown at each stage. Signals on the bus drive the manager: a claimed reward
 * unlocks the upgrades building, a closed window unlocks the office or monument, and a fully paid
 * zone buys its building. The result is read from the saved progression, the active flags of the
 * nodes and the ids sent to the SDK. Saved flags and zones must be in place before Start, because
 * Init reads them.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "game/economy/buildings/EnvironmentManager.h"
#include "game/economy/buildings/FactoryBuilding.h"
#include "game/world/scenery/BaseSceneLayerListener.h"
#include "tests/game/economy/BuildingsFixture.h"

namespace game::buildings_test {
namespace {

// Records every layer it is told about.
struct RecordingListener : BaseSceneLayerListener {
    std::vector<std::pair<int32_t, int32_t>> inits;
    std::vector<int32_t> changes;
    void Init(int32_t start, int32_t max) override {
        // Records the arguments before handing them to the base class, so the tests see what the
        // manager sent, whatever the base makes of it.
        inits.push_back({start, max});
        BaseSceneLayerListener::Init(start, max);
    }
    void LayerChanged(int32_t layer) override {
        changes.push_back(layer);
        BaseSceneLayerListener::LayerChanged(layer);
    }
};

// One building's scene objects, one per state.
struct Looks {
    engine::Node* locked;
    engine::Node* unlocked;
    engine::Node* bought;
    engine::Node* notBought;
    // Gives the visible objects as letters in the fixed order L, U, B, N, so one comparison also
    // catches an object that should be hidden. An unlocked but unbought building reads UN, a fresh
    // one LN and a bought one B. ActiveSelf reads the node's own flag, not that of its parents.
    std::string Shown() const {
        std::string s;
        for (auto [n, name] : {std::pair{locked, "L"}, {unlocked, "U"}, {bought, "B"}, {notBought, "N"}})
            if (n->ActiveSelf()) s += name;
        return s;
    }
};

struct Fired {
    int firstExchange = 0;
    void FirstExchange() { ++firstExchange; }
};

class EnvironmentManagerTest : public BuildingsFixture {
protected:
    // Wires the scene but leaves the manager inactive, so a test can still change the saved
    // progress or add zones. The factory and the listener are activated here, since the manager
    // calls on them once it starts.
    EnvironmentManagerTest() {
        bus.Subscribe<FirstExchangeSignal>(&fired, &Fired::FirstExchange);
        env = &Build<EnvironmentManager>("Environment");
        factory = &Build<FactoryBuilding>("Factory");
        env->factoryBuilding = factory;
        env->factoryBuildingArrows = island->CreateChild("FactoryArrows");
        env->officeBuildingArrows = island->CreateChild("OfficeArrows");
        env->monumentBuildingArrows = island->CreateChild("MonumentArrows");
        upgrades = AddLooks("Upgrades", env->upgradeObjects);
        office = AddLooks("Office", env->officeObjects);
        monument = AddLooks("Monument", env->monumentObjects);
        listener = &Build<RecordingListener>("Listener");
        listener->useLayerRange = false;
        // The null entry stands for an empty slot in the scene. Each layer test passes through it,
        // so the manager has to skip it.
        env->layerChangedListeners = {listener, nullptr};
        Activate(*factory);
        Activate(*listener);
    }

    // Creates one node per state and registers it in the building's table, then returns the same
    // nodes so the test can look at them directly.
    Looks AddLooks(const std::string& name, std::vector<EnvironmentObject>& objects) {
        Looks l{island->CreateChild(name + "Locked"), island->CreateChild(name + "Unlocked"),
                island->CreateChild(name + "Bought"), island->CreateChild(name + "NotBought")};
        objects = {{EEnvironmentObjectState::LOCKED, l.locked},
                   {EEnvironmentObjectState::UNLOCKED, l.unlocked},
                   {EEnvironmentObjectState::BOUGHT, l.bought},
                   {EEnvironmentObjectState::NOT_BOUGHT, l.notBought}};
        return l;
    }

    // Zones sit under the UNLOCKED objects, as the code expects.
    void AddZones() {
        env->upgradeBuyZone = &MakeZone(EBuildingType::UPDATES, 3, "UpgradesZone");
        env->officeBuyZone = &MakeZone(EBuildingType::OFFICE, 3, "OfficeZone");
        env->monumentBuyZone = &MakeZone(EBuildingType::MONUMENT, 3, "MonumentZone");
    }

    // Activation comes before Init, and both come after the test's own setup. The default depth of
    // 200 keeps ordinary layer numbers away from the clamp.
    EnvironmentManager& Start(int32_t startLayer = 0, int32_t maxLayer = 200) {
        Activate(*env);
        env->Init(startLayer, maxLayer);
        return *env;
    }

    static bool Shown(engine::Node* n) { return n->ActiveSelf(); }
    // Counts exact matches in the ids sent so far, so that a repeated unlock event shows up as 2
    // and a missing one as 0.
    int Count(const std::string& id) const {
        const auto ids = SdkIds();
        return int(std::count(ids.begin(), ids.end(), id));
    }
    void CloseUpgradeWindow() { bus.TryFire<UpgradesClosedWindowSignal>(); }
    void CarUpgraded() { bus.TryFire(CarProgressionUpdatedSignal{}); }

    Fired fired;
    EnvironmentManager* env = nullptr;
    FactoryBuilding* factory = nullptr;
    RecordingListener* listener = nullptr;
    Looks upgrades{}, office{}, monument{};
};

TEST(EnvironmentObjectTable, ActiveExactlyWhenTheSavedFlagsSaySo) {
    using S = EEnvironmentObjectState;
    struct Row {
        S state;
        bool lockedFresh, unlocked, bought;
    };
    // The columns are the results for neither flag, unlocked alone, and unlocked plus bought.
    // NOT_BOUGHT is shown in the first two, so it overlaps with LOCKED and then UNLOCKED. The
    // value 7 lies outside the four states and must stay hidden whatever the flags say.
    for (const Row& r : {Row{S::LOCKED, true, false, false}, Row{S::UNLOCKED, false, true, false},
                         Row{S::BOUGHT, false, false, true}, Row{S::NOT_BOUGHT, true, true, false},
                         Row{static_cast<S>(7), false, false, false}}) {
        EXPECT_EQ(EnvironmentObject::IsActiveFor(r.state, false, false), r.lockedFresh) << int(r.state);
        EXPECT_EQ(EnvironmentObject::IsActiveFor(r.state, true, false), r.unlocked) << int(r.state);
        EXPECT_EQ(EnvironmentObject::IsActiveFor(r.state, true, true), r.bought) << int(r.state);
    }
}

// Gives each building a different saved stage on island 0: upgrades bought, office unlocked,
// monument untouched. Setting them before Start shows that Init restores the view from the save
// without any signal.
TEST_F(EnvironmentManagerTest, InitShowsEachBuildingsSavedStateAndHidesTheArrows) {
    progression.UnlockUpgradeBuilding(0);
    progression.SetUpgradeBuildingBought(0);
    progression.UnlockOfficeBuilding(0);
    Start();
    EXPECT_EQ(upgrades.Shown(), "B");
    EXPECT_EQ(office.Shown(), "UN");
    EXPECT_EQ(monument.Shown(), "LN");
    EXPECT_FALSE(Shown(env->factoryBuildingArrows));
    EXPECT_FALSE(Shown(env->officeBuildingArrows));
    EXPECT_FALSE(Shown(env->monumentBuildingArrows));
}

TEST_F(EnvironmentManagerTest, FirstSaleLeadsThroughTheRewardToTheUpgradesBuildingOnce) {
    AddZones();
    Start();
    bus.TryFire<CarTruckFullSignal>();
    EXPECT_TRUE(Shown(env->factoryBuildingArrows)) << "a full trunk points to the factory";

    // The first sale hides the arrows and announces the exchange but does not unlock anything. The
    // unlock waits for the reward claim, so the building still reads LN in between.
    factory->OnCarFirstExchanged.Invoke();
    EXPECT_EQ(fired.firstExchange, 1);
    EXPECT_FALSE(Shown(env->factoryBuildingArrows));
    factory->OnCarFirstExchanged.Invoke(); // detached after the first
    EXPECT_EQ(fired.firstExchange, 1);
    EXPECT_EQ(upgrades.Shown(), "LN") << "the reward is not claimed yet";

    bus.TryFire<FirstExchangeRewardClaimSignal>();
    EXPECT_TRUE(Level().UpgradesBuildingProgressionData().IsUnlocked());
    EXPECT_EQ(upgrades.Shown(), "UN");
    EXPECT_FALSE(input.active) << "the guide camera shows the new zone";
    EXPECT_EQ(Count("island_0_building_upgrades_unlock"), 1);

    // Four seconds outlast the guide shot of about three seconds and the half second before input
    // returns. Without this wait, the check after the second claim could not tell a new shot from
    // the old one.
    Run(4.0f);
    EXPECT_TRUE(input.active);
    bus.TryFire<FirstExchangeRewardClaimSignal>(); // idempotent
    EXPECT_TRUE(input.active) << "no second guide camera";
    EXPECT_EQ(Count("island_0_building_upgrades_unlock"), 1);
    bus.TryFire<CarTruckFullSignal>();
    EXPECT_FALSE(Shown(env->factoryBuildingArrows)) << "no factory arrows once the building is unlocked";
}

// The bot sells two units for 2 coins without raising the first exchange. The later sale by the
// player must still raise it, which proves that the bot's sale did not use up the one-time
// handler. One more unit brings the wallet to 3.
TEST_F(EnvironmentManagerTest, ABotsFirstExchangeDoesNotCountButTheCarsDoes) {
    Start();
    auto& bot = Carrier(2, ECharacterType::Bot);
    factory->OnTriggerEnter(ColliderOf(bot));
    ASSERT_TRUE(RunUntil([&] { return bot.inventory->IsEmpty(); }));
    Run(1.0f);
    EXPECT_EQ(Coins(), 2) << "the bot is paid";
    EXPECT_EQ(fired.firstExchange, 0);
    factory->OnTriggerExit(ColliderOf(bot));

    auto& player = Carrier(1);
    factory->OnTriggerEnter(ColliderOf(player));
    ASSERT_TRUE(RunUntil([&] { return Coins() == 3; }));
    EXPECT_EQ(fired.firstExchange, 1);
}

// Once the upgrades building is unlocked in the save, a restarted island must not offer the
// first-sale reward again.
TEST_F(EnvironmentManagerTest, FirstExchangeAfterTheUpgradesBuildingUnlockedIsQuiet) {
    progression.UnlockUpgradeBuilding(0);
    Start();
    factory->OnCarFirstExchanged.Invoke();
    EXPECT_EQ(fired.firstExchange, 0);
}

TEST_F(EnvironmentManagerTest, OfficeUnlocksOnlyWhenTheUpgradeWindowClosesAfterAnUpgrade) {
    AddZones();
    Start();
    // The window closes with no upgrade made since the start, so the office stays locked. The
    // close signal alone is not enough.
    CloseUpgradeWindow();
    EXPECT_FALSE(Level().OfficeBuildingProgressionData().IsUnlocked()) << "closed without buying";

    // The upgrade just sets a flag, and the unlock happens when the window closes. That close also
    // clears the flag, so a single upgrade cannot count twice.
    CarUpgraded();
    EXPECT_TRUE(env->IsFirstUpgradeApplied());
    CloseUpgradeWindow();
    EXPECT_TRUE(Level().OfficeBuildingProgressionData().IsUnlocked());
    EXPECT_FALSE(env->IsFirstUpgradeApplied());
    EXPECT_EQ(office.Shown(), "UN");
    EXPECT_EQ(Count("island_0_building_office_unlock"), 1);

    Run(4.0f);
    // With the office open, a further upgrade no longer sets the flag, and closing the window
    // again sends no second unlock event.
    CarUpgraded();
    EXPECT_FALSE(env->IsFirstUpgradeApplied()) << "the office is open: upgrades no longer count";
    CloseUpgradeWindow();
    EXPECT_EQ(Count("island_0_building_office_unlock"), 1);
}

TEST_F(EnvironmentManagerTest, HireWindowClosingUnlocksTheMonumentAndHidesTheOfficeArrows) {
    AddZones();
    Start();
    // Switched on by hand, since Init hides the arrows and the office has not been bought in this
    // test. Otherwise the later check would pass without the signal doing anything.
    env->officeBuildingArrows->SetActive(true);
    bus.TryFire<OfficeClosedWindowSignal>();
    EXPECT_TRUE(Level().MonumentBuildingProgressionData().IsUnlocked());
    EXPECT_EQ(monument.Shown(), "UN");
    EXPECT_FALSE(Shown(env->officeBuildingArrows));
    // The window can be closed many times in a game, so the unlock must send its event just once.
    bus.TryFire<OfficeClosedWindowSignal>();
    EXPECT_EQ(Count("island_0_building_monument_unlock"), 1);
}

TEST_F(EnvironmentManagerTest, PayingAZoneInFullBuysItsBuilding) {
    SetCoins(100);
    progression.UnlockUpgradeBuilding(0);
    progression.UnlockOfficeBuilding(0);
    progression.UnlockMonumentBuilding(0);
    AddZones();
    Start();

    struct Case {
        BuyZone* zone;
        const Looks* looks;
        std::string event;
    };
    for (const Case& c : {Case{env->upgradeBuyZone, &upgrades, "island_0_building_upgrades_build"},
                          Case{env->officeBuyZone, &office, "island_0_building_office_build"},
                          Case{env->monumentBuyZone, &monument, "island_0_building_monument_build"}}) {
        SCOPED_TRACE(c.event);
        // Taken anew for each zone, so the check after the payment shows that this purchase was
        // saved and not an earlier one.
        const int writes = progression.writes;
        c.zone->OnTriggerEnter(CarCollider());
        // Waits for the car to be let go as well as for the full price, because the payment is
        // complete before the purchase has been handled.
        ASSERT_TRUE(RunUntil([&] { return c.zone->IsPaid() && !c.zone->HasCarInZone(); }));
        EXPECT_EQ(c.looks->Shown(), "B");
        // The callback must be empty after the purchase, so a later call cannot buy the building
        // again.
        EXPECT_FALSE(c.zone->OnBought) << "the handler runs once";
        EXPECT_EQ(Count(c.event), 1);
        EXPECT_GT(progression.writes, writes);
    }
    EXPECT_TRUE(Level().UpgradesBuildingProgressionData().IsBought());
    EXPECT_TRUE(Level().OfficeBuildingProgressionData().IsBought());
    EXPECT_TRUE(Level().MonumentBuildingProgressionData().IsBought());
    EXPECT_TRUE(Shown(env->officeBuildingArrows)) << "the new office is pointed out";
    // Three zones at 3 coins each take 9 from the 100.
    EXPECT_EQ(Coins(), 91);
}

// The deepest layer is 12 here. A start of 40 reaches Init as 12, and the later layers 13 and 500
// also become 12, while -2 becomes 0. Values within the range, 3 and 12, pass unchanged, and
// repeated results are still passed on.
TEST_F(EnvironmentManagerTest, LayersBeyondTheDeepestReachTheListenersClamped) {
    Start(40, 12);
    ASSERT_EQ(listener->inits.size(), 1u);
    EXPECT_EQ(listener->inits[0], (std::pair<int32_t, int32_t>{12, 12}));
    for (int32_t layer : {3, 12, 13, 500, -2}) bus.TryFire(PlatformLayerChangedSignal{layer});
    EXPECT_EQ(listener->changes, (std::vector<int32_t>{3, 12, 12, 12, 0}));
}

TEST_F(EnvironmentManagerTest, MonumentArrowsAppearAtLayerHundredWhileItWaitsToBeBought) {
    // A depth of 150 leaves room above 100, so the clamp does not touch the layers sent here.
    Start(0, 150);
    bus.TryFire(PlatformLayerChangedSignal{100});
    EXPECT_FALSE(Shown(env->monumentBuildingArrows)) << "still locked";
    // Unlocked directly in the progression, without a signal, so the manager has to look at the
    // saved state again when a layer arrives. Layer 99 is still too shallow, and 100 then shows
    // the arrows that the same layer left hidden while the monument was locked.
    progression.UnlockMonumentBuilding(0);
    bus.TryFire(PlatformLayerChangedSignal{99});
    EXPECT_FALSE(Shown(env->monumentBuildingArrows));
    bus.TryFire(PlatformLayerChangedSignal{100});
    EXPECT_TRUE(Shown(env->monumentBuildingArrows));
}

} // namespace
} // namespace game::buildings_test
