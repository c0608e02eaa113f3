// The level controller on the shipped game scene and island 0, booted as the
// game is: the cycle into play, the opening shot, bots one a second, played
// minutes, rewards by layer, claims, and leaving an island.
#include <gtest/gtest.h>

#include <limits>

#include "engine/camera/VirtualCamera.h"
#include "engine/physics/Collider.h"
#include "engine/scene/Node.h"
#include "engine/signals/SignalBus.h"
#include "game/common/WindowSignals.h"
#include "game/economy/buildings/BuyZone.h"
#include "game/economy/buildings/EnvironmentManager.h"
#include "game/economy/buildings/ShipDepartureBuilding.h"
#include "game/economy/buildings/BuildingSignals.h"
#include "game/world/WorldSignals.h"
#include "game/level/windows/MapWindowData.h"
#include "game/level/windows/MoneyRewardWindowData.h"
#include "game/services/PublisherSdk.h"
#include "game/vehicle/input/JoystickInputController.h"
#include "game/workers/BotCharacter.h"
#include "tests/game/level/LevelFixture.h"

namespace game::level_test {
namespace {

constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
constexpr int32_t kMin = std::numeric_limits<int32_t>::min();

class LevelControllerTest : public LevelFixture {
protected:
    // Boots once to shape the save, writes it, and boots again on it.
    template <class F> void BootWithSave(F prepare) {
        Boot();
        prepare(*progression);
        progression->Save();
        userSave->Save();
        app.reset();
        boot.reset();
        Boot();
    }
    int32_t Coins() const { return userSave->GetCurrencyAmount(ECurrencyType::Coin); }
    int32_t Gems() const { return userSave->GetCurrencyAmount(ECurrencyType::Gem); }
    bool InputActive() { return Resolve<JoystickInputController>().IsActive(); }
    int FiguresUnderRoot() const { return int(Data()->levelRoot->ChildCount()); }
    // Steps for four seconds from now; the seconds at which a figure joined the
    // island's root (0 for now), and how many figures stand under it at the end.
    std::vector<double> FigureArrivals(int& seen) {
        const double start = Now();
        std::vector<double> appeared{0.0};
        seen = FiguresUnderRoot();
        while (Now() - start < 4.0) {
            Step();
            if (FiguresUnderRoot() != seen) {
                seen = FiguresUnderRoot();
                appeared.push_back(Now() - start);
            }
        }
        return appeared;
    }
};

TEST_F(LevelControllerTest, BootRunsTheCycleIntoPlayWithTheCarOnTheIslandRoot) {
    BootIntoPlay();
    ASSERT_NE(Level(), nullptr);
    ASSERT_NE(Data(), nullptr);
    DrillCarCharacter* car = Level()->DrillCar();
    ASSERT_NE(car, nullptr);
    EXPECT_EQ(car->GetNode().Parent(), Data()->levelRoot);
    ASSERT_NE(Level()->StickmanPlayer(), nullptr);
    EXPECT_EQ(Level()->StickmanPlayer()->Parent(), car->SeatPosition()) << "the figure sits in the car";
    EXPECT_TRUE(Level()->IsCarCamera());
    EXPECT_EQ(Data()->playerCamera->Priority(), 0);
    Step();
    EXPECT_EQ(Data()->carCameraSurface->Priority(), 10);
    EXPECT_EQ(Data()->carCameraUnderground->Priority(), 0);
    // The planks over the shaft are gone once play starts.
    EXPECT_FALSE(Data()->holeCupCollider->GetNode().ActiveSelf());

    Level()->SetCameraUnderground(true);
    Step();
    EXPECT_EQ(Data()->carCameraSurface->Priority(), 0);
    EXPECT_EQ(Data()->carCameraUnderground->Priority(), 10);
}

TEST_F(LevelControllerTest, OpeningShotOnIslandZeroAtLayerZeroKeepsInputOffForThreeAndAQuarterSeconds) {
    BootIntoPlay();
    const double start = Now();
    EXPECT_EQ(Data()->holeCamera->Priority(), kMax);
    EXPECT_FALSE(InputActive());
    ASSERT_TRUE(RunUntil([&] { return Data()->holeCamera->Priority() == kMin; }, 5));
    EXPECT_NEAR(Now() - start, 3.0, 2 * kFrame);
    EXPECT_FALSE(InputActive());
    ASSERT_TRUE(RunUntil([&] { return InputActive(); }, 2));
    EXPECT_NEAR(Now() - start, 3.25, 2 * kFrame);
}

TEST_F(LevelControllerTest, NoOpeningShotOnALaterIslandOrBelowTheFirstLayer) {
    struct Case {
        const char* what;
        int island;
        int layer;
    };
    for (const Case c : {Case{"island 1 at layer 0", 1, 0}, Case{"island 0 at layer 3", 0, 3}}) {
        SCOPED_TRACE(c.what);
        BootWithSave([&](IProgressionSaveModel& p) {
            if (c.island > 0) {
                p.IncrementMaxAvailableLevelIdx();
                p.SetCurrentLevelIdx(c.island);
            }
            p.UpdateLevelLayerIdx(c.island, c.layer);
        });
        ASSERT_TRUE(RunUntilState(EGameState::InGame));
        EXPECT_NE(Data()->holeCamera->Priority(), kMax);
        EXPECT_TRUE(InputActive());
        TearDown();
    }
}

TEST_F(LevelControllerTest, SavedBotsAppearOneASecondAtTheBotSpawnPoint) {
    BootWithSave([](IProgressionSaveModel& p) {
        for (const char* name : {"Gabe", "Rex", "Dottie"}) p.UpdateLevelBotData(0, BotProgressionData(name, 0));
    });
    ASSERT_TRUE(RunUntilState(EGameState::InGame));
    const int before = FiguresUnderRoot() - 1; // the first bot comes at once
    // It stands at the spawn point (the office) before it walks off.
    engine::Node* first = Data()->levelRoot->Children().back();
    EXPECT_NEAR(glm::distance(first->Position(), Data()->botSpawnPoint->Position()), 0.0f, 1e-3f);
    int seen = 0;
    const std::vector<double> appeared = FigureArrivals(seen);
    ASSERT_EQ(seen - before, 3);
    ASSERT_EQ(appeared.size(), 3u);
    EXPECT_NEAR(appeared[1], 1.0, 2 * kFrame);
    EXPECT_NEAR(appeared[2], 2.0, 2 * kFrame);
}

// A record kept for a bot not hired (tier -1) is what the office still offers
// for hire: no bot comes for it, and it takes no turn in the one-a-second line.
TEST_F(LevelControllerTest, ARecordOfABotNotHiredBringsNoBot) {
    BootWithSave([](IProgressionSaveModel& p) {
        p.UpdateLevelBotData(0, BotProgressionData("Gabe", 0));
        p.UpdateLevelBotData(0, BotProgressionData("Rex", BotProgressionData::kNotHired));
        p.UpdateLevelBotData(0, BotProgressionData("Dottie", 2));
    });
    ASSERT_TRUE(RunUntilState(EGameState::InGame));
    const int before = FiguresUnderRoot() - 1; // the first bot comes at once
    int seen = 0;
    const std::vector<double> appeared = FigureArrivals(seen);
    EXPECT_EQ(seen - before, 2);
    ASSERT_EQ(appeared.size(), 2u);
    EXPECT_NEAR(appeared[1], 1.0, 2 * kFrame) << "Dottie follows Gabe a second later";
    std::vector<std::string> names;
    for (BotCharacter* bot : Data()->levelRoot->GetComponentsInChildren<BotCharacter>()) names.push_back(bot->Name());
    EXPECT_EQ(names, (std::vector<std::string>{"Gabe", "Dottie"}));
}

TEST_F(LevelControllerTest, FreshSaveStoresZeroMinutesAndSendsTheMinuteEventOnTheFirstFrame) {
    PublisherSdk::ClearEvents();
    Boot();
    EXPECT_LT(progression->TotalMinutesInGame(), 0) << "a fresh save has no minutes yet";
    Step(); // the machine starts at the end of the first frame and loads the island
    Step(); // the first frame with the island's level data
    EXPECT_EQ(progression->TotalMinutesInGame(), 0);
    Advance(1.1f);
    int starts = 0;
    for (const SdkEvent& e : PublisherSdk::Events()) starts += e.kind == "level_start" && e.id == "0";
    EXPECT_EQ(starts, 1);
}

TEST_F(LevelControllerTest, ALayerWithALevelAndADepthRewardPaysAtOnceAndOpensTheRewardWindow) {
    BootIntoPlay();
    Data()->rewardDatas = {{ELevelProgressionReward::Coins, 100, 7}, {ELevelProgressionReward::Gems, 5, 7}};
    MoneyRewardData payout{ECurrencyType::Coin, 10, true, 3};
    Data()->heightRewardsData = {{7, payout}};
    const int32_t coins = Coins(), gems = Gems();

    Resolve<engine::SignalBus>().TryFire(PlatformLayerChangedSignal(7));

    EXPECT_EQ(Coins(), coins + 100);
    EXPECT_EQ(Gems(), gems) << "only the first matching level reward is paid";
    EXPECT_EQ(progression->LevelsProgressionData()[0].LayerIdx(), 7);
    EXPECT_TRUE(progression->LevelsProgressionData()[0].IsRewardEarned(ELevelProgressionReward::Coins));
    auto* window = ui.Last<MoneyRewardWindowData>(EWindowType::MoneyRewardWindow);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->Title, "DEPTH 7");
    EXPECT_EQ(window->LevelMultiplier, 1);
    window->OnClaimMultiplied();
    EXPECT_EQ(Coins(), coins + 100 + 30);
}

TEST_F(LevelControllerTest, ClaimsPayTheWindowsAmountsTimesTheIslandAndTheAdsMultiplier) {
    BootIntoPlay();
    progression->IncrementMaxAvailableLevelIdx();
    progression->IncrementMaxAvailableLevelIdx();
    progression->SetCurrentLevelIdx(2);
    const MoneyRewardData reward{ECurrencyType::Coin, 10, true, 3};
    int32_t coins = Coins();
    Level()->ClaimReward(reward, false);
    EXPECT_EQ(Coins(), coins + 30);
    coins = Coins();
    Level()->ClaimReward(reward, true);
    EXPECT_EQ(Coins(), coins + 90);
    // The coins burst stands over the car for two seconds.
    engine::Node* burst = nullptr;
    for (engine::Scene* s : World().Scenes().LoadedScenes())
        if (auto* n = s->Find("CoinsFX")) burst = n;
    ASSERT_NE(burst, nullptr);
    EXPECT_NEAR(burst->Position().y, Level()->DrillCar()->GetNode().Position().y + 1, 1e-3f);
    Advance(2.1f);
    for (engine::Scene* s : World().Scenes().LoadedScenes()) EXPECT_EQ(s->Find("CoinsFX"), nullptr);
}

TEST_F(LevelControllerTest, FirstSaleOpensItsRewardWindowAndEitherClaimAnnouncesItself) {
    BootIntoPlay();
    struct Claims {
        int n = 0;
        void On() { ++n; }
    } claims;
    auto& bus = Resolve<engine::SignalBus>();
    bus.Subscribe<FirstExchangeRewardClaimSignal>(&claims, &Claims::On);
    bus.TryFire<FirstExchangeSignal>();
    auto* window = ui.Last<MoneyRewardWindowData>(EWindowType::MoneyRewardWindow);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->Title, "FIRST SALE");
    EXPECT_EQ(window->NormalAmount(), Data()->firstExchangeReward.payValue);
    const int32_t coins = Coins();
    window->OnClaimMultiplied();
    EXPECT_EQ(claims.n, 1);
    EXPECT_EQ(Coins(), coins + window->MultipliedAmount());
    bus.TryUnsubscribe<FirstExchangeRewardClaimSignal>(&claims, &Claims::On);
}

TEST_F(LevelControllerTest, TheMapOffersOnlyOpenOtherIslandsAndLeavingDestroysTheCar) {
    BootIntoPlay();
    Level()->EnterMap();
    auto* map = ui.Last<MapWindowData>(EWindowType::MapWindow);
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(map->ProgressionSave, static_cast<const IProgressionSaveData*>(progression));

    map->OnIslandRequested(0); // the current island
    map->OnIslandRequested(1); // still locked
    Step();
    EXPECT_TRUE(machine->StateIs(EGameState::InGame));
    EXPECT_EQ(progression->CurrentLevelIdx(), 0);
    ASSERT_NE(Level()->DrillCar(), nullptr);

    progression->IncrementMaxAvailableLevelIdx();
    map->OnIslandRequested(1);
    EXPECT_EQ(progression->CurrentLevelIdx(), 1);
    EXPECT_TRUE(machine->StateIs(EGameState::ShipDepartureState));
    EXPECT_EQ(Level()->DrillCar(), nullptr);
    EXPECT_TRUE(Level()->IsCarAbove(1000.0f)) << "without a car every height counts as above it";
    EXPECT_FALSE(Level()->IsCarUnderSurface());
}

TEST_F(LevelControllerTest, ARewardEarnedWhileAnotherIsOpenWaitsItsTurnAndIsPaidToo) {
    BootIntoPlay();
    Data()->rewardDatas.clear();
    Data()->heightRewardsData = {{7, {ECurrencyType::Coin, 10, true, 3}}, {8, {ECurrencyType::Coin, 20, true, 3}}};
    const int32_t coins = Coins();
    auto& bus = Resolve<engine::SignalBus>();
    bus.TryFire(PlatformLayerChangedSignal(7));
    bus.TryFire(PlatformLayerChangedSignal(8)); // a bot clears the next layer at once
    Step(3);
    ASSERT_EQ(ui.Count(EWindowType::MoneyRewardWindow), 1) << "one reward window at a time";
    ui.Last<MoneyRewardWindowData>(EWindowType::MoneyRewardWindow)->OnClaimNormal();
    ui.Hide(EWindowType::MoneyRewardWindow);
    Step(2);
    ASSERT_EQ(ui.Count(EWindowType::MoneyRewardWindow), 2) << "the waiting reward shows once the first is closed";
    auto* second = ui.Last<MoneyRewardWindowData>(EWindowType::MoneyRewardWindow);
    EXPECT_EQ(second->Title, "DEPTH 8");
    second->OnClaimNormal();
    EXPECT_EQ(Coins(), coins + 10 + 20);
}

// The statue on island 0 and a depth reward on one layer: the pier's camera
// tour (the pier, then the unfinished monument, 6.5 s with the controls off)
// plays first with nothing over it; the depth reward's window opens as the
// controls come back.
TEST_F(LevelControllerTest, TheStatuesTourPlaysBeforeTheWindowOfADepthRewardOnTheSameLayer) {
    BootIntoPlay();
    Advance(3.5f); // the opening shot of the hole
    ASSERT_TRUE(InputActive());
    ShipDepartureBuilding* pier = Data()->shipDepartureBuilding;
    ASSERT_NE(pier, nullptr);
    Data()->rewardDatas = {{ELevelProgressionReward::UnlockStatue, 0, 7}};
    Data()->heightRewardsData = {{7, {ECurrencyType::Coin, 10, true, 3}}};

    Resolve<engine::SignalBus>().TryFire(PlatformLayerChangedSignal(7));
    Step();
    EXPECT_TRUE(pier->isMapEnabled);
    EXPECT_TRUE(pier->IsTouring());
    EXPECT_EQ(pier->guideCameraMap->Priority(), kMax);
    const double start = Now();
    ASSERT_TRUE(RunUntil([&] { return ui.Count(EWindowType::MoneyRewardWindow) > 0; }, 8.0f));
    EXPECT_NEAR(Now() - start, 2 * ShipDepartureBuilding::kShot + ShipDepartureBuilding::kInputReturnDelay, 0.05);
    EXPECT_TRUE(InputActive());
    EXPECT_FALSE(pier->IsTouring());
    EXPECT_EQ(ui.Last<MoneyRewardWindowData>(EWindowType::MoneyRewardWindow)->Title, "DEPTH 7");
}

TEST_F(LevelControllerTest, TheBuildingsShowTheirSavedStatesWhileTheShipSailsIn) {
    Boot();
    ASSERT_TRUE(RunUntilState(EGameState::ShipArrivingState));
    Step(2);
    ASSERT_NE(Data(), nullptr);
    EnvironmentManager* buildings = Data()->environmentManager;
    ASSERT_NE(buildings, nullptr);
    ASSERT_NE(buildings->upgradeBuyZone, nullptr);
    ASSERT_NE(buildings->officeBuyZone, nullptr);
    // A fresh save: nothing is for sale before the first sale.
    EXPECT_FALSE(buildings->upgradeBuyZone->GetNode().ActiveInHierarchy());
    EXPECT_FALSE(buildings->officeBuyZone->GetNode().ActiveInHierarchy());
}

} // namespace
} // namespace game::level_test
