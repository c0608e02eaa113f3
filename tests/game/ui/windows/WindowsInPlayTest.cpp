// The windows in the running game on the first island: booted into play as
// the game starts, each window opened by the level controller the way the
// buildings, the pier and the factory open them, used, and closed again.
// DRILL_WINDOW_SHOTS=DIR also writes a picture of each open window, at the
// 1080 x 1920 reference or at DRILL_WINDOW_SHOTS_SIZE (for example 540x960).
#include <cstdlib>
#include <filesystem>

#include "WindowedShopFixture.h"
#include "engine/camera/CameraBrain.h"
#include "engine/platform/Application.h"
#include "engine/render/IRenderBackend.h"
#include "engine/render/RenderSystem.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/signals/SignalBus.h"
#include "game/core/states/GameStateMachine.h"
#include "game/economy/buildings/BuildingSignals.h"
#include "game/economy/buildings/UpgradesBuilding.h"
#include "game/level/LevelController.h"
#include "game/vehicle/car/DrillCarCharacter.h"
#include "game/vehicle/stickman/StickmanPlayerCharacter.h"
#include "game/workers/BotCharacter.h"
#include "game/world/WorldSignals.h"
#include "game/ui/hire/HireButtonWidget.h"
#include "game/ui/hire/HireWindow.h"
#include "game/ui/map/MapIslandWidget.h"
#include "game/ui/map/MapWindow.h"
#include "game/ui/reward/MoneyRewardWindow.h"
#include "game/ui/upgrade/UpgradeWindow.h"
#include "game/ui/upgrade/UpgradeWindowPage.h"

namespace game::test {
namespace {

class WindowsInPlay : public WindowedShopFixture {
protected:
    void BootIntoPlay(const std::string& progression, const std::string& user) {
        BootWindowed(progression, user, "GameScene");
        if (HasFatalFailure()) return;
        user_ = &boot->GetContainer().Resolve<IUserSaveModel>();
        progression_ = &boot->GetContainer().Resolve<IProgressionSaveModel>();
        auto& machine = boot->GetContainer().Resolve<GameStateMachine>();
        // The stick figure is seated as soon as it stands on the island: the
        // walk to the car is the figure's own test.
        for (int i = 0; i < 60 * 40 && !machine.StateIs(EGameState::InGame); ++i) {
            auto* level = dynamic_cast<LevelController*>(boot->GetContainer().Resolve<GameDataModel>().CurrentLevelController());
            engine::Node* figure = level ? level->StickmanPlayer() : nullptr;
            auto* stickman = figure ? figure->GetComponent<StickmanPlayerCharacter>() : nullptr;
            if (stickman && level->DrillCar()) stickman->Board(*level->DrillCar());
            Draw(1);
        }
        ASSERT_TRUE(machine.StateIs(EGameState::InGame)) << "the island cycle did not reach play";
        level_ = dynamic_cast<LevelController*>(boot->GetContainer().Resolve<GameDataModel>().CurrentLevelController());
        ASSERT_NE(level_, nullptr);
        Draw(30);
    }
    void Draw(int frames) {
        for (int i = 0; i < frames; ++i) {
            boot->GetWorld().Frame(1.0f / 60.0f);
            rs->FinishFrame();
        }
    }
    template <class W> W* Shown(EWindowType type, const std::string& shot) {
        Draw(40);
        auto* w = dynamic_cast<W*>(ui->FindWindow(type));
        EXPECT_NE(w, nullptr) << ToString(type) << " is not open";
        if (w && shots) {
            engine::Image frame;
            std::filesystem::create_directories(shots);
            if (rs->ReadPixels(frame)) engine::WritePng((std::filesystem::path(shots) / (shot + ".png")).string(), frame);
        }
        return w;
    }
    void ExpectClosed(EWindowType type) {
        Draw(30);
        EXPECT_FALSE(ui->IsShow(type)) << ToString(type);
    }
    int BotsNamed(const std::string& name) const {
        int n = 0;
        for (engine::Scene* scene : boot->GetWorld().Scenes().LoadedScenes())
            for (auto& root : scene->Roots())
                for (BotCharacter* bot : root->GetComponentsInChildren<BotCharacter>(true)) n += bot->Name() == name;
        return n;
    }
    LevelController* level_ = nullptr;
};

TEST_F(WindowsInPlay, EachWindowOpensFromTheIslandAndHandsControlBack) {
    BootIntoPlay(ProgressionJson(0, 1, {IslandSave{}, IslandSave{}}), UserJson(700, 3));

    // The workshop, as the upgrades building opens it with the car parked at its anchor.
    UpgradesBuilding* building = nullptr;
    for (engine::Scene* scene : boot->GetWorld().Scenes().LoadedScenes())
        for (auto& root : scene->Roots())
            if (!building) building = root->GetComponentInChildren<UpgradesBuilding>(true);
    // Islands without the building yet park the car where it stands.
    engine::Node* anchor = building ? (building->carAnchor ? building->carAnchor : &building->GetNode()) : nullptr;
    if (!anchor) {
        ASSERT_NE(level_->DrillCar(), nullptr);
        anchor = boot->GetWorld().Scenes().Persistent().CreateRoot("ParkHere");
        anchor->SetPose(level_->DrillCar()->GetNode().Position(), level_->DrillCar()->GetNode().Rotation());
    }
    level_->EnterUpgrades(*anchor);
    auto* shop = Shown<UpgradeWindow>(EWindowType::UpgradeWindow, "play-upgrade-window");
    ASSERT_NE(shop, nullptr);
    auto* page = dynamic_cast<UpgradeWindowPage*>(shop->CurrentPage());
    ASSERT_NE(page, nullptr);
    const int price = page->PriceOf(AnalyticsManager::ECarUpgrades::Speed);
    page->speedUpgrade.Button->Click();
    EXPECT_EQ(user_->GetCurrencyAmount(ECurrencyType::Coin), 700 - price);
    EXPECT_EQ(progression_->LevelsProgressionData()[0].CarData().SpeedTier, 1);
    shop->ChangePage(EUpgradeWindowPageType::Car);
    Shown<UpgradeWindow>(EWindowType::UpgradeWindow, "play-upgrade-window-paint");
    shop->ChangePage(EUpgradeWindowPageType::Player);
    Shown<UpgradeWindow>(EWindowType::UpgradeWindow, "play-upgrade-window-outfits");
    shop->closeBtn->Click();
    ExpectClosed(EWindowType::UpgradeWindow);

    // The office: the first helper is free and pointed at; each hire walks out at once.
    level_->EnterHiring();
    auto* office = Shown<HireWindow>(EWindowType::HireWindow, "play-hire-window");
    ASSERT_NE(office, nullptr);
    HireButtonWidget* gabe = office->FindWidget("Gabe");
    ASSERT_NE(gabe, nullptr);
    EXPECT_EQ(gabe->RequiredMoney, 0);
    EXPECT_TRUE(gabe->_finger->ActiveSelf());
    EXPECT_EQ(office->FindWidget("Rex"), nullptr);
    ASSERT_EQ(BotsNamed("Gabe"), 0);
    gabe->_actionButton->Click();
    EXPECT_EQ(BotsNamed("Gabe"), 1);
    HireButtonWidget* rex = office->FindWidget("Rex");
    ASSERT_NE(rex, nullptr);
    const int coins = user_->GetCurrencyAmount(ECurrencyType::Coin);
    const int hirePrice = rex->RequiredMoney;
    ASSERT_GE(coins, hirePrice);
    ASSERT_EQ(BotsNamed("Rex"), 0);
    rex->_actionButton->Click();
    EXPECT_EQ(user_->GetCurrencyAmount(ECurrencyType::Coin), coins - hirePrice);
    EXPECT_EQ(BotsNamed("Rex"), 1);
    Shown<HireWindow>(EWindowType::HireWindow, "play-hire-window-hired");
    ASSERT_NE(office->GetCurrentConfigByName("Rex"), nullptr);
    office->closeBtn->Click();
    ExpectClosed(EWindowType::HireWindow);

    // The first sale's reward, paid as shown on the multiplied claim.
    boot->GetContainer().Resolve<engine::SignalBus>().TryFire<FirstExchangeSignal>();
    auto* reward = Shown<MoneyRewardWindow>(EWindowType::MoneyRewardWindow, "play-money-reward-window");
    ASSERT_NE(reward, nullptr);
    const int before = user_->GetCurrencyAmount(ECurrencyType::Coin);
    const std::string shown = reward->claimButtonAdsText->text;
    reward->claimAdsButton->Click();
    EXPECT_EQ(std::to_string(user_->GetCurrencyAmount(ECurrencyType::Coin) - before), shown);
    ExpectClosed(EWindowType::MoneyRewardWindow);

    // The depth reward of the fifth layer, paid as shown on the normal claim.
    boot->GetContainer().Resolve<engine::SignalBus>().TryFire(PlatformLayerChangedSignal{5});
    reward = Shown<MoneyRewardWindow>(EWindowType::MoneyRewardWindow, "play-depth-reward-window");
    ASSERT_NE(reward, nullptr);
    EXPECT_EQ(reward->titleText->text, "DEPTH 5");
    const int beforeDepth = user_->GetCurrencyAmount(ECurrencyType::Coin);
    const std::string shownDepth = reward->rewardText->text;
    reward->claimButton->Click();
    EXPECT_EQ(std::to_string(user_->GetCurrencyAmount(ECurrencyType::Coin) - beforeDepth), shownDepth);
    ExpectClosed(EWindowType::MoneyRewardWindow);

    // The map from the pier; closing it leaves the island as it was.
    level_->EnterMap();
    auto* map = Shown<MapWindow>(EWindowType::MapWindow, "play-map-window");
    ASSERT_NE(map, nullptr);
    EXPECT_TRUE(map->islandWidgets[1]->Button()->interactable);
    map->closeButton->Click();
    ExpectClosed(EWindowType::MapWindow);
    EXPECT_EQ(progression_->CurrentLevelIdx(), 0);

    // Choosing the second island hands it to the level controller: the ship sails.
    level_->EnterMap();
    map = Shown<MapWindow>(EWindowType::MapWindow, "play-map-window-again");
    ASSERT_NE(map, nullptr);
    map->islandWidgets[1]->Button()->Click();
    EXPECT_EQ(progression_->CurrentLevelIdx(), 1);
    ExpectClosed(EWindowType::MapWindow);
    EXPECT_FALSE(boot->GetContainer().Resolve<GameStateMachine>().StateIs(EGameState::InGame));
}

} // namespace
} // namespace game::test
