// The building story on the first island, in the running game with the real
// level controller and windows: the first sale's reward unlocks the garage
// (its guide camera takes the shot in real time), the car pays the garage's
// buy zone and both documents are written, driving onto the lift opens the
// upgrade window, an upgrade and closing it unlock the office, the office is
// bought and its desk opens the hire window, closing that unlocks the
// monument, the monument is bought and fed to its price, the next island
// opens, the key flies and the camera shows the map; the pier's lock turns
// into the map sign once the statue reward enables the map. The car is put on
// each pad as a player would drive it there.
// DRILL_BUILDING_SHOTS=DIR writes a picture of each building in its states.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <limits>
#include <memory>
#include <random>
#include <sstream>
#include <stdexcept>
#include <string>
#include <tuple>

#include "engine/anim/Animator.h"
#include "engine/camera/CameraBrain.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/content/AssetCatalogue.h"
#include "engine/content/Prefab.h"
#include "engine/di/Container.h"
#include "engine/platform/Application.h"
#include "engine/render/Image.h"
#include "engine/render/IRenderBackend.h"
#include "engine/render/RenderSystem.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/World.h"
#include "engine/signals/SignalBus.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "game/GameTypes.h"
#include "game/core/GameBoot.h"
#include "game/core/GameDataModel.h"
#include "game/core/states/GameStateMachine.h"
#include "game/economy/buildings/BuildingSignals.h"
#include "game/economy/buildings/BuyZone.h"
#include "game/economy/buildings/MonumentBuilding.h"
#include "game/economy/buildings/ShipDepartureBuilding.h"
#include "game/level/LevelController.h"
#include "game/save/IProgressionSaveModel.h"
#include "game/save/IUserSaveModel.h"
#include "game/services/AnalyticsManager.h"
#include "game/services/ObjectPool.h"
#include "game/ui/UIManager.h"
#include "game/ui/hire/HireWindow.h"
#include "game/ui/map/MapWindow.h"
#include "game/ui/reward/MoneyRewardWindow.h"
#include "game/ui/upgrade/UpgradeWindow.h"
#include "game/ui/upgrade/UpgradeWindowPage.h"
#include "game/vehicle/car/DrillCarCharacter.h"
#include "game/vehicle/input/JoystickInputController.h"
#include "game/vehicle/stickman/StickmanPlayerCharacter.h"
#include "game/world/WorldSignals.h"
#include "game/world/drop/ResourceDropItem.h"
#include "game/world/inventory/AInventory.h"

namespace game::e2e_test {
namespace {

namespace fs = std::filesystem;

// One simulated step. Frame counts in the test follow from it: Frames(90) is 1.5 seconds of play,
// Frames(150) is 2.5.
constexpr float kFrame = 1.0f / 60.0f;
// The two ends of the integer range are the priorities a guide camera is expected to have while it
// holds the shot and after it has let go.
constexpr int32_t kHighest = std::numeric_limits<int32_t>::max();
constexpr int32_t kLowest = std::numeric_limits<int32_t>::min();

// Island 0 with nothing built yet; the monument already holds `fed` resources.
std::string FreshIslandSave(int fed) {
    // The flags start out false and the counters at zero, so each unlock and purchase seen later
    // comes from the run itself. Only the monument's resources vary: 498 of a price of 500 leaves
    // two items to feed.
    std::ostringstream s;
    s << R"({"TMIG":3,"CLI":0,"MALI":0,"LPSD":[{"Layer_Index":1,)"
      << R"("UpgradesBuilding":{"BuyZone_CoinsSpend":0,"IsUnlocked":false,"IsBought":false},)"
      << R"("OfficeBuilding":{"BuyZone_CoinsSpend":0,"IsUnlocked":false,"IsBought":false},)"
      << R"("MonumentBuilding":{"ResourcesSpend":)" << fed
      << R"(,"BuyZone_CoinsSpend":0,"IsUnlocked":false,"IsBought":false},)"
      << R"("CarProgressionData":{"ST":0,"PT":0,"CT":0,"CPUT":0},"BotsProgressionData":[],)"
      << R"("ProgressionRewards":{"Coins":false,"Gems":false,"UnlockStatue":false},"UnlockedCarSkins":[],"CurrentCarSkin":""}]})";
    return s.str();
}

// Boots the whole game on a throwaway save folder and steps it by hand. BootIntoPlay has to come
// first in a test: it fills the pointers that the other helpers use without checking, and they
// stay valid only as long as boot does.
class IslandBuildingsEndToEnd : public ::testing::Test {
protected:
    IslandBuildingsEndToEnd() {
        std::random_device rd;
        // Two random numbers in the name keep test processes running side by side out of each
        // other's saves.
        dataDir = fs::temp_directory_path() / ("drill-isles-buildings-" + std::to_string(rd()) + std::to_string(rd()));
        fs::create_directories(dataDir / "Saves");
    }
    ~IslandBuildingsEndToEnd() override {
        // The game goes first, while its save folder and the application its renderer came from
        // still exist.
        boot.reset();
        std::error_code ec;
        // The overload with an error code reports a failed removal instead of throwing, since an
        // exception leaving a destructor would end the whole test program.
        fs::remove_all(dataDir, ec);
    }

    void BootIntoPlay(const std::string& progressionJson, int coins) {
        // Both documents have to be on disk before the boot starts, so that the game comes up with
        // them as its saved state.
        Write("ProgressionSaveModel.dgs", progressionJson);
        Write("UserSaveModel.dgs", R"({"CUR":{"Coin":{"CT":0,"A":)" + std::to_string(coins) +
                                       R"(},"Gem":{"CT":1,"A":0}},"US":[],"ASN":""})");
        // Pictures need the real renderer; without them the run stays headless and quick.
        shots = std::getenv("DRILL_BUILDING_SHOTS");
        std::string error;
        std::unique_ptr<engine::IRenderBackend> backend;
        if (shots) {
            engine::ApplicationConfig config;
            config.hidden = true;
            config.msaaSamples = 0;
            config.size = {540, 960};
            ASSERT_TRUE(app.Init(config, &error)) << error;
            backend = app.CreateRenderBackend(&error);
            ASSERT_TRUE(backend) << error;
        }
        GameBootOptions options;
        options.contentDir = DRILL_CONTENT_DIR;
        options.dataDir = dataDir;
        options.scene = "GameScene";
        options.headless = !shots;
        options.registerTypes = RegisterGameTypes;
        // The hook takes the locals by reference and moves the backend out of this function, so it
        // has to run before BootIntoPlay returns. In a headless run the render system is given a
        // null backend.
        options.beforeInstall = [&](engine::World& world, engine::Container&) {
            world.AddSystem(std::make_unique<engine::CameraBrain>(), engine::system_order::Cameras);
            rs = &world.AddSystem(std::make_unique<engine::RenderSystem>(std::move(backend)), engine::system_order::Renderer);
            // The headless size equals the window size asked for above, so the UI is given the
            // same 540 by 960 screen when no window exists to ask.
            const engine::IVec2 size = shots ? app.DrawableSize() : engine::IVec2{540, 960};
            rs->SetViewportSize(size);
            engine::UiSystem::Install(world).SetScreen(engine::Vec2(size));
        };
        boot = std::make_unique<GameBoot>(std::move(options));
        ASSERT_TRUE(boot->Start(&error)) << error;
        ui = &boot->GetContainer().Resolve<UIManager>();
        user = &boot->GetContainer().Resolve<IUserSaveModel>();
        progression = &boot->GetContainer().Resolve<IProgressionSaveModel>();
        input = dynamic_cast<JoystickInputController*>(&boot->GetContainer().Resolve<IInputController>());
        auto& machine = boot->GetContainer().Resolve<GameStateMachine>();
        // The stick figure is seated as soon as it stands on the island: the
        // walk to the car is the figure's own test.
        for (int i = 0; i < 60 * 40 && !machine.StateIs(EGameState::InGame); ++i) {
            // Looked up again on each pass, because the controller, the figure and the car may
            // each still be missing while the island loads.
            auto* controller = dynamic_cast<LevelController*>(boot->GetContainer().Resolve<GameDataModel>().CurrentLevelController());
            engine::Node* figure = controller ? controller->StickmanPlayer() : nullptr;
            auto* stickman = figure ? figure->GetComponent<StickmanPlayerCharacter>() : nullptr;
            if (stickman && controller->DrillCar()) stickman->Board(*controller->DrillCar());
            Frames(1);
        }
        ASSERT_TRUE(machine.StateIs(EGameState::InGame)) << "the island cycle did not reach play";
        level = dynamic_cast<LevelController*>(boot->GetContainer().Resolve<GameDataModel>().CurrentLevelController());
        ASSERT_NE(level, nullptr);
        ASSERT_NE(level->DrillCar(), nullptr);
        // Node paths in the helpers are looked up in this scene, so it is picked out by name from
        // all those loaded.
        for (engine::Scene* s : boot->GetWorld().Scenes().LoadedScenes())
            if (s->Name() == "island-0") island = s;
        ASSERT_NE(island, nullptr);
        Frames(60);
    }

    void Write(const char* name, const std::string& text) {
        // The stream is a temporary: it is flushed and closed at the end of the statement, so the
        // text is complete on disk when the function returns.
        std::ofstream(dataDir / "Saves" / name, std::ios::binary | std::ios::trunc) << text;
    }
    std::string Read(const char* name) const {
        // Reads the file afresh on each call. A missing file gives an empty string, in which a
        // search finds nothing, so the expectation on it fails.
        std::ifstream in(dataDir / "Saves" / name, std::ios::binary);
        std::ostringstream s;
        s << in.rdbuf();
        return s.str();
    }
    void Frames(int n) {
        // The world gets the same step however long a frame took to compute, so the waits count
        // simulated time. Finishing a frame is needed only when there is a real renderer.
        for (int i = 0; i < n; ++i) {
            boot->GetWorld().Frame(kFrame);
            if (shots) rs->FinishFrame();
        }
    }
    // Tests the condition before each frame and once more after the last, so a condition that
    // already holds costs no frame and one met by the final frame still counts. A limit of 3
    // seconds is about 180 frames.
    template <class F> bool FramesUntil(F done, float seconds) {
        for (int i = 0; i < int(seconds / kFrame); ++i) {
            if (done()) return true;
            Frames(1);
        }
        return done();
    }
    void Shot(const std::string& name) {
        // Without the picture folder this returns at once, so the story can ask for pictures
        // anywhere and the checks stay the same in both modes.
        if (!shots) return;
        engine::Image frame;
        fs::create_directories(shots);
        if (rs->ReadPixels(frame)) engine::WritePng((fs::path(shots) / (name + ".png")).string(), frame);
    }
    bool Active(const std::string& path) {
        engine::Node* n = island->Find(path);
        // A missing node is a failure in its own right. Returning false alone would let a misspelt
        // path satisfy the checks that something is hidden.
        if (!n) ADD_FAILURE() << "no node " << path << " on the island";
        return n && n->ActiveInHierarchy();
    }
    template <class T> T& Get(const std::string& path) {
        engine::Node* n = island->Find(path);
        T* c = n ? n->GetComponent<T>() : nullptr;
        // A fatal assertion needs a function returning void, and this one returns a reference; the
        // exception ends the test instead, and the test framework reports its message.
        if (!c) throw std::runtime_error("no such component on the island at " + path);
        return *c;
    }
    // The car put on a spot, facing north as it would drive up to a building.
    void PutCar(float x, float z) {
        DrillCarCharacter* car = level->DrillCar();
        // The car's current rotation is passed back in, so only the place is new. The height is
        // the same 0.1 for every spot.
        car->PutBack({x, 0.1f, z}, car->GetNode().Rotation());
    }
    const LevelProgressionData& Island0() const { return progression->LevelsProgressionData()[0]; }
    int32_t Coins() const { return user->GetCurrencyAmount(ECurrencyType::Coin); }
    template <class W> W* Window(EWindowType type) {
        // Waits for the window to exist, then gives it another 40 frames, two thirds of a second,
        // before the caller clicks in it. The second lookup avoids handing out a pointer to a
        // window that went away meanwhile. The result is null if none came, so callers check it.
        FramesUntil([&] { return dynamic_cast<W*>(ui->FindWindow(type)) != nullptr; }, 3.0f);
        Frames(40);
        return dynamic_cast<W*>(ui->FindWindow(type));
    }
    // A buy zone's guide camera takes the shot with the controls off, lets go
    // after three seconds and gives the controls back half a second later.
    void ExpectGuideShot(BuyZone& zone, const std::string& shot) {
        ASSERT_NE(zone.guideCamera, nullptr);
        // Checked before any frame runs, so this has to be called right after the unlock, while
        // the shot is still on.
        EXPECT_EQ(zone.guideCamera->Priority(), kHighest);
        EXPECT_FALSE(input->IsActive());
        // A second and a half in, the picture falls in the middle of the three-second shot.
        Frames(90);
        Shot(shot);
        ASSERT_TRUE(FramesUntil([&] { return zone.guideCamera->Priority() == kLowest; }, 3.0f));
        // The wait stops on the very frame the camera lets go, which is what makes it possible to
        // see that the controls are still off then.
        EXPECT_FALSE(input->IsActive());
        ASSERT_TRUE(FramesUntil([&] { return input->IsActive(); }, 1.0f));
    }
    // Drives onto the zone and waits until its building is bought.
    template <class F> void PayZone(float x, float z, F bought, const std::string& shot) {
        PutCar(x, z);
        BuyZone* zone = nullptr;
        ASSERT_TRUE(FramesUntil([&] {
            // The zone is found by where the car stands rather than named by the caller, which
            // also proves that the coordinates hit a pad. Zones still hidden are passed over.
            for (const char* path : {"Buildings/GarageZone", "Buildings/OfficeZone", "Buildings/MonumentZone"}) {
                engine::Node* n = island->Find(std::string("Island/") + path);
                if (n && n->ActiveInHierarchy() && n->GetComponent<BuyZone>()->HasCarInZone()) zone = n->GetComponent<BuyZone>();
            }
            return zone != nullptr;
        }, 2.0f)) << "the car did not stand in the zone at " << x << ", " << z;
        // Stops partway through the payment, more than half paid, because the bounce and the
        // picture belong to a pad still being paid.
        ASSERT_TRUE(FramesUntil([&] { return zone->MoneySpent() > zone->price / 2; }, 3.0f));
        EXPECT_TRUE(zone->animator->GetBool("Bouncing")) << "the pad bounces while it is paid";
        Shot(shot);
        // The caller's condition reads the saved progression, and no frame runs after it first
        // holds. Checks that follow a PayZone therefore see the state at the moment of purchase.
        ASSERT_TRUE(FramesUntil(bought, 6.0f));
    }

    fs::path dataDir;
    // Declared ahead of boot, so that it is also destroyed after it: the world's render system
    // uses a backend this application created.
    engine::Application app;
    engine::RenderSystem* rs = nullptr;
    std::unique_ptr<GameBoot> boot;
    // This and the pointers below are borrowed from the running game; none of them is freed here.
    UIManager* ui = nullptr;
    IUserSaveModel* user = nullptr;
    IProgressionSaveModel* progression = nullptr;
    JoystickInputController* input = nullptr;
    LevelController* level = nullptr;
    engine::Scene* island = nullptr;
    // The picture folder from the environment, or null when it is not set; it doubles as the
    // switch between drawing and running headless.
    const char* shots = nullptr;
};

TEST_F(IslandBuildingsEndToEnd, TheWholeStoryFromTheFirstSaleToTheMapSign) {
    // The coins have to cover three zones, 25 + 150 + 300 = 475, and one speed upgrade.
    BootIntoPlay(FreshIslandSave(498), 2000);
    ASSERT_NE(input, nullptr);
    ASSERT_TRUE(FramesUntil([&] { return input->IsActive(); }, 10.0f));
    auto& bus = boot->GetContainer().Resolve<engine::SignalBus>();
    auto& pier = Get<ShipDepartureBuilding>("Island/Buildings/Pier");
    // The starting picture: everything locked, with no pad, arrow or map sign showing. The later
    // checks of the same nodes mean something only because of this.
    for (const char* locked : {"Island/Buildings/Garage/Locked", "Island/Buildings/Office/Locked",
                               "Island/Buildings/Monument/Locked", "Island/Buildings/Pier/Sign/Lock"})
        EXPECT_TRUE(Active(locked)) << locked;
    for (const char* hidden : {"Island/Buildings/GarageZone", "Island/Buildings/OfficeZone", "Island/Buildings/MonumentZone",
                               "Island/Buildings/Arrows/Factory", "Island/Buildings/Pier/Sign/Map"})
        EXPECT_FALSE(Active(hidden)) << hidden;
    // Parks the car by each locked building for 1.5 seconds. The stops are made without pictures
    // too, so both modes play the same story.
    for (auto [x, z, name] : {std::tuple{8.0f, 3.0f, "garage-locked"}, std::tuple{-7.4f, 2.5f, "office-locked"},
                              std::tuple{8.5f, -11.5f, "monument-locked"}, std::tuple{2.0f, -10.0f, "pier-locked"}}) {
        PutCar(x, z);
        Frames(90);
        Shot(name);
    }

    // The first sale: its reward window, claimed, unlocks the garage.
    bus.TryFire<FirstExchangeSignal>();
    auto* reward = Window<MoneyRewardWindow>(EWindowType::MoneyRewardWindow);
    ASSERT_NE(reward, nullptr);
    reward->claimButton->Click();
    // No frame runs between the click and this check, so claiming has to unlock the garage
    // directly; the guide shot is then met at its beginning.
    ASSERT_TRUE(Island0().UpgradesBuildingProgressionData().IsUnlocked());
    auto& garageZone = Get<BuyZone>("Island/Buildings/GarageZone");
    EXPECT_EQ(garageZone.price, 25);
    ExpectGuideShot(garageZone, "garage-unlocked");
    EXPECT_TRUE(Active("Island/Buildings/Garage/Unlocked"));

    // Read after the reward is claimed, so that anything it paid is already included. The sums
    // below all count down from this figure.
    const int32_t before = Coins();
    PayZone(8, 4.9f, [&] { return Island0().UpgradesBuildingProgressionData().IsBought(); }, "garage-zone-paying");
    EXPECT_EQ(Coins(), before - 25);
    // No frame has run since the garage became bought, so the documents must already be written by
    // then, not at some later autosave.
    EXPECT_NE(Read("ProgressionSaveModel.dgs").find(R"("BuyZone_CoinsSpend":25,"IsUnlocked":true,"IsBought":true)"),
              std::string::npos)
        << "the garage's counter and state are written";
    EXPECT_NE(Read("UserSaveModel.dgs").find("\"A\":" + std::to_string(before - 25)), std::string::npos)
        << "the coins paid are written with it";
    EXPECT_TRUE(Active("Island/Buildings/Garage/Bought"));
    EXPECT_FALSE(Active("Island/Buildings/GarageZone"));
    Frames(30);
    Shot("garage-bought");

    // Onto the lift: the upgrade window; an upgrade and closing it open the office.
    PutCar(8, 9);
    auto* shop = Window<UpgradeWindow>(EWindowType::UpgradeWindow);
    ASSERT_NE(shop, nullptr) << "the lift did not open the upgrade window";
    Shot("garage-bought-upgrade-window");
    auto* page = dynamic_cast<UpgradeWindowPage*>(shop->CurrentPage());
    ASSERT_NE(page, nullptr);
    // Kept from before the click, because the coin count after the monument's zone has to allow
    // for what this upgrade cost.
    const int speedPrice = page->PriceOf(AnalyticsManager::ECarUpgrades::Speed);
    page->speedUpgrade.Button->Click();
    EXPECT_EQ(Island0().CarData().SpeedTier, 1);
    EXPECT_FALSE(Island0().OfficeBuildingProgressionData().IsUnlocked()) << "not before the window closes";
    shop->closeBtn->Click();
    // Closing the window has to unlock the office at once, as no frame is run in between.
    ASSERT_TRUE(Island0().OfficeBuildingProgressionData().IsUnlocked());
    auto& officeZone = Get<BuyZone>("Island/Buildings/OfficeZone");
    ExpectGuideShot(officeZone, "office-unlocked");
    Frames(60);
    PutCar(8, 4);
    Frames(150); // out of the garage, past its cool-down

    PayZone(-7.4f, 4.2f, [&] { return Island0().OfficeBuildingProgressionData().IsBought(); }, "office-zone-paying");
    EXPECT_TRUE(Active("Island/Buildings/Office/Bought"));
    EXPECT_TRUE(Active("Island/Buildings/Arrows/Office")) << "the arrows point at the new office";
    Frames(30);
    // The car still stands where it paid, at z = 4.2; the desk is reached at 7.3 further on.
    EXPECT_FALSE(ui->IsShow(EWindowType::HireWindow)) << "paying for the office does not put the car on its mat";
    Shot("office-bought");

    // The desk: the hire window; closing it unlocks the monument.
    PutCar(-7.4f, 7.3f);
    auto* office = Window<HireWindow>(EWindowType::HireWindow);
    ASSERT_NE(office, nullptr) << "the office's desk did not open the hire window";
    Shot("office-bought-hire-window");
    office->closeBtn->Click();
    // Nobody is hired here: closing the window is enough to unlock the monument.
    ASSERT_TRUE(Island0().MonumentBuildingProgressionData().IsUnlocked());
    EXPECT_FALSE(Active("Island/Buildings/Arrows/Office"));
    auto& monumentZone = Get<BuyZone>("Island/Buildings/MonumentZone");
    ExpectGuideShot(monumentZone, "monument-unlocked");
    PutCar(-7.4f, 3.0f);
    Frames(150);

    PayZone(8.5f, -10.4f, [&] { return Island0().MonumentBuildingProgressionData().IsBought(); }, "monument-zone-paying");
    // The zones' 25, 150 and 300 make 475, and the upgrade comes on top. An exact match also shows
    // that nothing else took or gave coins along the way.
    EXPECT_EQ(Coins(), before - 25 - 150 - 300 - speedPrice);
    // The monument is paid twice: its zone takes 300 coins, then the statue takes 500 resources.
    // The saved record's IsBought already holds after the first, while the building's own IsBought
    // waits for the second.
    auto& monument = Get<MonumentBuilding>("Island/Buildings/Monument/Bought/Feed");
    EXPECT_EQ(monument.price, 500);
    EXPECT_FALSE(monument.IsBought());
    EXPECT_EQ(monument.priceText->text, "498/500");
    Frames(30);
    Shot("monument-bought");
    // Being off the pad keeps the feeding from starting while the trunk is filled below.
    PutCar(4.5f, -8.0f); // off the pad
    Frames(60);

    // Two items in the trunk: the first makes 499, the second 500, and the next due step completes.
    auto* item = boot->Catalogue().TryGet<engine::Prefab>("drop-item-default");
    ASSERT_NE(item, nullptr);
    auto& pool = boot->GetContainer().Resolve<ObjectPool>();
    AInventory& trunk = level->DrillCar()->GetInventory();
    // One item more than the monument needs, to show that feeding stops at the price.
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(trunk.TryToCollect(pool.GetOrCreate<ResourceDropItem>(*item, nullptr)));
    PutCar(8.5f, -9.9f);
    ASSERT_TRUE(FramesUntil([&] { return monument.IsBought(); }, 3.0f)) << "fed " << monument.ResourcesSpent();
    // Three went in and two were taken, 498 + 2 = 500, so one is left.
    EXPECT_EQ(trunk.Count(), 1);
    EXPECT_EQ(progression->MaxAvailableLevelIdx(), 1) << "the next island opens";
    EXPECT_NE(Read("ProgressionSaveModel.dgs").find(R"("MALI":1)"), std::string::npos);
    EXPECT_FALSE(input->IsActive());
    Frames(60);
    Shot("monument-key");
    // The camera is given up to 3 seconds more to turn to the map, after the second already spent
    // on the key.
    ASSERT_TRUE(FramesUntil([&] { return monument.mapCamera->Priority() == kHighest; }, 3.0f));
    Frames(90);
    Shot("monument-map-camera");
    ASSERT_TRUE(FramesUntil([&] { return input->IsActive(); }, 4.0f));
    // Opening the next island and enabling the map are separate steps, so a completed monument
    // alone leaves the lock on the sign.
    EXPECT_TRUE(Active("Island/Buildings/Pier/Sign/Lock")) << "the map is not enabled yet";

    // The statue reward at its layer enables the map: the tour, then the sign.
    PlatformLayerChangedSignal layer;
    // The signal is fired by hand to stand for reaching layer 20, which saves digging down to it.
    layer.LayerIdx = 20;
    bus.TryFire(layer);
    ASSERT_TRUE(pier.isMapEnabled);
    EXPECT_FALSE(input->IsActive()) << "the pier's tour";
    // The flag is set as soon as the signal is fired, but the sign gets two frames to change over
    // before it is checked.
    Frames(2);
    EXPECT_TRUE(Active("Island/Buildings/Pier/Sign/Map"));
    EXPECT_FALSE(Active("Island/Buildings/Pier/Sign/Lock"));
    Frames(90);
    Shot("pier-tour");
    // About 1.5 seconds of the tour have passed by now, so this limit leaves room to spare.
    ASSERT_TRUE(FramesUntil([&] { return input->IsActive(); }, 3.0f)) << "3 s on the pier, then the controls";
    // A reward window still up here is claimed and given time to go before the drive to the map.
    // If there is none, the story simply goes on.
    if (auto* depth = dynamic_cast<MoneyRewardWindow*>(ui->FindWindow(EWindowType::MoneyRewardWindow))) {
        depth->claimButton->Click();
        Frames(40);
    }

    // Onto the jetty's end: the map.
    PutCar(0, -12.0f);
    // A stop short of the jetty's end gives the picture of the sign; the map is expected only
    // after the second move, to z = -16.4.
    Frames(60);
    Shot("pier-map-sign");
    PutCar(0, -16.4f);
    auto* map = Window<MapWindow>(EWindowType::MapWindow);
    ASSERT_NE(map, nullptr) << "the pier did not open the map";
    Shot("pier-map-window");
}

} // namespace
} // namespace game::e2e_test
