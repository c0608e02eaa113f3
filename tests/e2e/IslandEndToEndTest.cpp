// The loop on island 0, headless, started as a player starts it (no scene
// given: the start-up scene, the game scene, the island, the ship) and run by
// the real level controller: the stick figure boards, the opening shot ends,
// then a scripted finger on the floating joystick drives the drill car the
// level controller made through the first layer, the broken platforms' items
// fly into the trunk, the car climbs the cutting onto the factory's pad and is
// unloaded, the wallet grows by the factory's price per item and the user
// document is written once, two seconds after the last item lands. The car
// stays on the island through a deep dig, closing the game writes what was
// held back, and the garage's part of the story plays on the island.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "engine/camera/CameraBrain.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/core/Log.h"
#include "engine/di/Container.h"
#include "engine/platform/HeadlessApplication.h"
#include "engine/render/RenderSystem.h"
#include "engine/scene/Scene.h"
#include "engine/scene/World.h"
#include "engine/signals/SignalBus.h"
#include "engine/ui/UiSystem.h"
#include "game/GameTypes.h"
#include "game/common/IUIManager.h"
#include "game/common/WindowSignals.h"
#include "game/core/GameBoot.h"
#include "game/core/GameDataModel.h"
#include "game/core/SessionData.h"
#include "game/core/states/GameStateMachine.h"
#include "game/economy/buildings/FactoryBuilding.h"
#include "game/level/LevelController.h"
#include "game/level/LevelData.h"
#include "game/save/IProgressionSaveModel.h"
#include "game/save/IUserSaveModel.h"
#include "game/vehicle/car/DrillCarCharacter.h"
#include "game/vehicle/car/DrillCarRespawn.h"
#include "game/vehicle/input/IInputController.h"
#include "game/vehicle/stickman/StickmanPlayerCharacter.h"
#include "game/world/Platform.h"
#include "game/world/PlatformsController.h"
#include "game/world/elevator/Elevator.h"
#include "game/ui/UIManager.h"
#include "game/ui/reward/MoneyRewardWindow.h"
#include "engine/ui/Button.h"
#include "game/world/inventory/AInventory.h"
#include "tests/e2e/ShotWatch.h"
#include "tests/game/save/SaveTestSupport.h"

namespace game::e2e_test {
namespace {

namespace fs = std::filesystem;

constexpr float kFrame = 1.0f / 60.0f;
constexpr engine::IVec2 kScreen{540, 960};
constexpr engine::Vec2 kPress{270, 720};   // where the finger goes down
constexpr float kDeflectPixels = 80;       // nearly full deflection of the joystick

// Counts the writes of one file by its modification time.
class FileWrites {
public:
    explicit FileWrites(fs::path file) : _file(std::move(file)) { _last = Stamp(); }
    // Call once per frame; true when the file was written since the last call.
    bool Poll() {
        const auto now = Stamp();
        if (now == _last) return false;
        _last = now;
        return true;
    }
    std::string Text() const { return test::ReadText(_file); }

private:
    std::optional<fs::file_time_type> Stamp() const {
        std::error_code ec;
        auto t = fs::last_write_time(_file, ec);
        if (ec) return std::nullopt;
        return t;
    }
    fs::path _file;
    std::optional<fs::file_time_type> _last;
};

class IslandEndToEnd : public ::testing::Test {
protected:
    void SetUp() override {
        // DRILL_E2E_VERBOSE=1 shows the game's log and the car's path.
        verbose = std::getenv("DRILL_E2E_VERBOSE") != nullptr;
        if (verbose) engine::Log::SetStderrEnabled(true);
        SessionData::LoadFromLoading = false;
        GameBootOptions options;
        options.contentDir = DRILL_CONTENT_DIR;
        options.dataDir = data.Path();
        options.seed = 24301; // no scene: the configured start-up scene, as for a player
        options.headless = true;
        options.registerTypes = RegisterGameTypes;
        // As the game window has them, with the null renderer.
        options.beforeInstall = [](engine::World& world, engine::Container&) {
            world.AddSystem(std::make_unique<engine::CameraBrain>(), engine::system_order::Cameras);
            world.AddSystem(std::make_unique<engine::RenderSystem>(), engine::system_order::Renderer);
            engine::UiSystem::Install(world);
        };
        boot = std::make_unique<GameBoot>(std::move(options));
        std::string error;
        ASSERT_TRUE(boot->Start(&error)) << error;
        app = std::make_unique<engine::HeadlessApplication>(boot->GetWorld(), kFrame, kScreen);
        userSave = &boot->GetContainer().Resolve<IUserSaveModel>();
        progression = &boot->GetContainer().Resolve<IProgressionSaveModel>();

        // The ship sails in, the figure walks to the car the level controller
        // made and sits down; then the opening shot keeps the controls off.
        // A press while the loading window still shows lands on the window.
        auto& machine = boot->GetContainer().Resolve<GameStateMachine>();
        auto& ui = boot->GetContainer().Resolve<IUIManager>();
        // The car waits for its driver: it is not in play before the figure sits.
        bool activeBeforeSeated = false;
        for (int i = 0; i < int(90 / kFrame) && !machine.StateIs(EGameState::InGame); ++i) {
            LevelController* controller = Level();
            engine::Node* figure = controller ? controller->StickmanPlayer() : nullptr;
            DrillCarCharacter* made = controller ? controller->DrillCar() : nullptr;
            auto* walker = figure ? figure->GetComponent<StickmanPlayerCharacter>() : nullptr;
            if (made && walker && !walker->IsSeated() && made->IsActive()) activeBeforeSeated = true;
            if (machine.StateIs(EGameState::StartGame) && figure && made && !ui.IsShow(EWindowType::Loading)) {
                const engine::Vec3 from = figure->Position(), to = made->GetNode().Position();
                Steer({to.x - from.x, to.z - from.z});
            } else {
                Release();
                app->Step();
            }
        }
        Release();
        ASSERT_TRUE(machine.StateIs(EGameState::InGame)) << "island 0 did not get into play";
        EXPECT_FALSE(activeBeforeSeated) << "the car drove before the figure sat in it";
        app->RunFor(3.5f); // the opening shot of the hole: 3.25 s without input

        LevelController* controller = Level();
        ASSERT_NE(controller, nullptr);
        level = controller->CurrentLevelData();
        ASSERT_NE(level, nullptr);
        car = controller->DrillCar();
        platforms = level->platformsController;
        factory = level->GetNode().GetComponentInChildren<FactoryBuilding>(true);
        respawn = level->GetNode().GetComponentInChildren<DrillCarRespawn>(true);
        ASSERT_NE(car, nullptr);
        ASSERT_NE(factory, nullptr);
        ASSERT_NE(platforms, nullptr);
        ASSERT_NE(respawn, nullptr);
        EXPECT_EQ(respawn->car, car) << "the island's keeper watches the car the controller made";
        EXPECT_EQ(controller->StickmanPlayer()->Parent(), car->SeatPosition()) << "the figure sits in the car";
        EXPECT_TRUE(car->IsActive());
    }
    void TearDown() override {
        app.reset();
        boot.reset();
        SessionData::LoadFromLoading = false;
    }

    LevelController* Level() const {
        auto* model = boot->GetContainer().TryResolve<GameDataModel>();
        return model ? dynamic_cast<LevelController*>(model->CurrentLevelController()) : nullptr;
    }
    engine::Node* SceneNode(const std::string& path) const {
        return level->GetNode().GetScene() ? level->GetNode().GetScene()->Find(path) : nullptr;
    }
    engine::Vec3 CarPosition() const { return car->GetNode().Position(); }
    int TrunkCount() const { return car->GetInventory().Count(); }
    int32_t Coins() const { return userSave->GetCurrencyAmount(ECurrencyType::Coin); }

    // The finger: down once, then held at a deflection towards `direction`
    // (world x and z; the stick's up is world +z, the screen's up is -y).
    void Steer(engine::Vec2 direction) {
        if (!fingerDown) {
            app->Input().PointerDown(0, kPress);
            fingerDown = true;
            app->Step();
        }
        const float len = std::hypot(direction.x, direction.y);
        const engine::Vec2 d = len > 1e-4f ? direction / len : engine::Vec2{0, 0};
        app->Input().PointerMove(0, kPress + engine::Vec2{d.x, -d.y} * kDeflectPixels);
        app->Step();
    }
    void Release() {
        if (!fingerDown) return;
        app->Input().PointerUp(0, kPress);
        fingerDown = false;
        app->Step();
    }
    // Drives towards (x, z) until within `radius` or `limit` seconds pass.
    bool DriveTo(float x, float z, float radius = 0.35f, float limit = 8.0f) {
        for (int i = 0; i < int(limit / kFrame); ++i) {
            const engine::Vec3 p = CarPosition();
            const engine::Vec2 to{x - p.x, z - p.z};
            if (std::hypot(to.x, to.y) <= radius) return true;
            if (verbose && i % 30 == 0)
                std::fprintf(stderr, "car (%.2f %.2f %.2f) -> (%.2f %.2f) trunk %d layer %d coins %d\n", p.x, p.y, p.z,
                             x, z, TrunkCount(), platforms->CurrentLayer(), Coins());
            Steer(to);
        }
        return false;
    }

    test::TempFolder data;
    std::unique_ptr<GameBoot> boot;
    std::unique_ptr<engine::HeadlessApplication> app;
    LevelData* level = nullptr;
    DrillCarCharacter* car = nullptr;
    FactoryBuilding* factory = nullptr;
    PlatformsController* platforms = nullptr;
    DrillCarRespawn* respawn = nullptr;
    IUserSaveModel* userSave = nullptr;
    IProgressionSaveModel* progression = nullptr;
    bool fingerDown = false;
    bool verbose = false;
};

TEST_F(IslandEndToEnd, DigALayerFillTheTrunkAndSellItAtTheFactory) {
    // Island 0 with money tier 1 (RealVal 2): floor(2 + 0) = 2 coins an item.
    CarProgressionData tiers;
    tiers.CostsPerUnitTier = 1;
    progression->UpdateLevelCarData(0, tiers);
    ASSERT_EQ(factory->CostsPerResource(), 2);
    app->Step(5);

    // Up the path and into the pit, then lane by lane across the 6 x 6 dig
    // until the first layer is gone and the trunk is full.
    ASSERT_TRUE(DriveTo(0, -4.5f)) << "the car did not reach the pit";
    const float lanes[] = {-1.9f, -0.65f, 0.65f, 1.9f};
    for (int pass = 0; pass < 4 && (platforms->CurrentLayer() == 0 || !car->GetInventory().IsFull()); ++pass) {
        for (int i = 0; i < 4; ++i) {
            const float x = lanes[pass % 2 == 0 ? i : 3 - i];
            const bool north = i % 2 == 0;
            DriveTo(x, north ? -1.7f : 1.7f, 0.4f, 3.0f);
            DriveTo(x, north ? 1.7f : -1.7f, 0.4f, 3.0f);
        }
    }
    EXPECT_GE(platforms->CurrentLayer(), 1) << "the first layer was not dug through";
    ASSERT_GT(TrunkCount(), 0) << "no item reached the trunk";

    // Out along the cutting and onto the factory's pad, then let go.
    ASSERT_TRUE(DriveTo(0, 2.6f, 0.6f));
    ASSERT_TRUE(DriveTo(0, 12.5f, 0.6f)) << "the car did not climb out of the pit";
    const int items = TrunkCount();
    const int32_t coinsBefore = Coins();
    const fs::path userFile = data.Path() / "Saves" / "UserSaveModel.dgs";
    FileWrites writes(userFile);
    ASSERT_TRUE(DriveTo(0, 15.2f, 0.6f)) << "the car did not reach the factory";
    Release();
    ASSERT_FALSE(factory->Collectors().empty()) << "the car is on the pad but not in the factory's zone";
    EXPECT_EQ(factory->Car(), static_cast<IInventoryCollector*>(car));

    // Unloading: count the writes and note when the last item landed.
    int writeCount = 0;
    double lastLanding = -1, writeTime = -1;
    int32_t seen = Coins();
    const double start = boot->GetWorld().GetTime().UnscaledTime();
    while (boot->GetWorld().GetTime().UnscaledTime() - start < 12.0) {
        app->Step();
        const double now = boot->GetWorld().GetTime().UnscaledTime();
        if (Coins() != seen) {
            seen = Coins();
            lastLanding = now;
        }
        if (writes.Poll()) {
            ++writeCount;
            writeTime = now;
        }
        if (lastLanding >= 0 && TrunkCount() == 0 && now - lastLanding > 3.0) break;
    }
    EXPECT_EQ(TrunkCount(), 0);
    EXPECT_EQ(Coins() - coinsBefore, items * 2);
    ASSERT_EQ(writeCount, 1) << "the user document must be written exactly once";
    EXPECT_NEAR(writeTime - lastLanding, FactoryBuilding::kSaveDelay, 2 * kFrame);
    EXPECT_NE(writes.Text().find(std::to_string(Coins())), std::string::npos)
        << "the written document holds the new balance";
}

// The car is never lost: the island's edge holds it on land; let go on the
// cutting it stays where it stopped instead of rolling back into the pit; and
// it digs through four layers and more without dropping below the layers
// that exist. It is never put back: nothing here takes it out of reach.
TEST_F(IslandEndToEnd, TheCarStaysOnTheIslandThroughADeepDig) {
    // A fully upgraded car: twice the speed, and no platform here slows it.
    CarProgressionData tiers;
    tiers.SpeedTier = 6;
    tiers.PowerTier = 6;
    car->UpdateCarProgression(tiers);
    app->Step(5);
    // The picture follows the car down the pit and up the cutting: the
    // underground shot takes over and hands back by blending, never cutting.
    auto& watch = boot->GetWorld().AddSystem(std::make_unique<ShotWatch>(), 1000);
    watch.car = [this] { return car; };
    // On the island's top, or on the jetty (the way to the pier's map).
    auto onIsland = [&] {
        const engine::Vec3 p = CarPosition();
        const bool onJetty = std::abs(p.x) < 1.5f && p.z > -18.4f;
        return p.x > -13 && p.x < 13 && (p.z > -13 || onJetty) && p.z < 24 && p.y > -0.3f;
    };
    // The car stands no lower than the top of the layer under the one being dug.
    auto aboveTheLayers = [&] { return CarPosition().y > -float(platforms->CurrentLayer() + 1) - 0.3f; };

    // Full stick towards the sea, from the path and from the side.
    const engine::Vec2 seaward[] = {{0, -20}, {-20, -8}, {20, -8}};
    for (const engine::Vec2& sea : seaward) {
        EXPECT_FALSE(DriveTo(sea.x, sea.y, 0.5f, 2.0f)) << "the car reached the sea at " << sea.x << ", " << sea.y;
        EXPECT_TRUE(onIsland()) << "at " << CarPosition().x << " " << CarPosition().y << " " << CarPosition().z;
        ASSERT_TRUE(DriveTo(0, -7, 0.5f, 3.0f)) << "the car did not come back to the path";
    }

    ASSERT_TRUE(DriveTo(0, -4.5f)) << "the car did not reach the pit";
    const float lanes[] = {-1.9f, -0.65f, 0.65f, 1.9f};
    auto digLanes = [&](int untilLayer) {
        for (int pass = 0; pass < 12 && platforms->CurrentLayer() < untilLayer; ++pass) {
            for (int i = 0; i < 4 && platforms->CurrentLayer() < untilLayer; ++i) {
                const float x = lanes[pass % 2 == 0 ? i : 3 - i];
                const bool north = i % 2 == 0;
                DriveTo(x, north ? -1.7f : 1.7f, 0.4f, 3.0f);
                DriveTo(x, north ? 1.7f : -1.7f, 0.4f, 3.0f);
                EXPECT_TRUE(aboveTheLayers()) << "y " << CarPosition().y << " at layer " << platforms->CurrentLayer();
            }
        }
    };
    digLanes(1);
    ASSERT_GE(platforms->CurrentLayer(), 1);

    // Halfway up the cutting, let go: the car coasts to a stop and stays there.
    ASSERT_TRUE(DriveTo(0, 2.6f, 0.6f));
    ASSERT_TRUE(DriveTo(0, 7.0f, 0.6f)) << "the car did not get onto the cutting";
    Release();
    app->Step(30);
    const engine::Vec3 stopped = CarPosition();
    EXPECT_GT(stopped.z, 6.0f) << "the car rolled back down the cutting";
    app->Step(180);
    EXPECT_NEAR(CarPosition().z, stopped.z, 0.02f) << "the car rolled on the slope";
    EXPECT_NEAR(CarPosition().y, stopped.y, 0.02f) << "the car sank on the slope";

    // Up onto the landing, round by the surface (between the cutting and the
    // office's plot) and back into the pit, then on through the fifth layer.
    ASSERT_TRUE(DriveTo(0, 12.5f, 0.6f)) << "the car did not climb out of the pit";
    ASSERT_TRUE(DriveTo(-3.8f, 12.5f, 0.6f));
    ASSERT_TRUE(DriveTo(-3.8f, 0, 0.6f));
    ASSERT_TRUE(DriveTo(-1, 0, 0.6f)) << "the car did not get back into the pit";
    digLanes(4);
    EXPECT_GE(platforms->CurrentLayer(), 4) << "four layers were not dug through";
    // The broken platforms of the layers dug through are gone: their pieces
    // shrank away and the platforms went back to the pool, which holds no more than the layers
    // that exist and one being cleared.
    app->Step(60);
    int platformsMade = 0, piecesShowing = 0;
    // Layer k's platforms lie between -k - 1 and -k; the layer being dug may
    // still show the pieces of what the car just broke.
    auto dugThrough = [&](const engine::Node& platform) {
        return platform.Position().y > -float(platforms->CurrentLayer());
    };
    std::function<void(engine::Node&)> visit = [&](engine::Node& n) {
        for (engine::Node* child : n.Children()) {
            if (child->GetComponent<Platform>()) {
                ++platformsMade;
                for (engine::Node* part : child->Children())
                    if ((part->Name() == "BrokenA" || part->Name() == "BrokenB") && part->ActiveInHierarchy() &&
                        dugThrough(*child))
                        ++piecesShowing;
            }
            visit(*child);
        }
    };
    visit(platforms->GetNode());
    EXPECT_EQ(piecesShowing, 0);
    EXPECT_LE(platformsMade, 36 * 4);
    // Pressing against the pit's side under the cutting, then let go.
    DriveTo(0, 8, 0.5f, 2.0f);
    Release();
    app->Step(120);
    EXPECT_TRUE(aboveTheLayers()) << "y " << CarPosition().y << " at layer " << platforms->CurrentLayer();
    const engine::Vec3 p = CarPosition();
    EXPECT_TRUE(std::abs(p.x) < 3 && std::abs(p.z) < 3.6f) << "the car left the pit: " << p.x << " " << p.z;
    EXPECT_EQ(respawn ? respawn->Respawns() : -1, 0);
    EXPECT_GT(watch.framesWatched, 1000);
    EXPECT_EQ(watch.framesOutOfView, 0) << watch.firstOutOfView;
    EXPECT_LT(watch.longestStep, 2.0f) << watch.longestStepAt;
    EXPECT_LT(watch.widestTurn, 10.0f) << watch.widestTurnAt;
}

// Closing the game (window, SIGTERM, SIGINT all end in the boot's destructor)
// writes what a batch still held back: coins paid without a write, as the
// factory leaves them for its delayed save, and a buy zone's counted coins.
TEST_F(IslandEndToEnd, ClosingTheGameWritesEveryPendingChange) {
    app->Step(3);
    userSave->AddCurrency(ECurrencyType::Coin, 37, false);
    progression->IncrementOfficeBuildingSpendCoins(0, false);
    const fs::path saves = data.Path() / "Saves";
    ASSERT_EQ(test::ReadText(saves / "UserSaveModel.dgs").find("\"A\":37"), std::string::npos);
    app.reset();
    boot.reset();
    EXPECT_NE(test::ReadText(saves / "UserSaveModel.dgs").find("\"Coin\":{\"CT\":0,\"A\":37}"), std::string::npos);
    EXPECT_NE(test::ReadText(saves / "ProgressionSaveModel.dgs").find("\"OfficeBuilding\":{\"BuyZone_CoinsSpend\":1"),
              std::string::npos);
}

// The garage's part of the story on the island, with the real windows: the
// first-sale reward's claim unlocks it, the car pays its price on the buy zone
// in front, the garage stands, and driving onto its lift opens the upgrade
// window with the upgrades camera live and the car held on the lift.
TEST_F(IslandEndToEnd, TheGarageIsUnlockedBoughtAndItsLiftOpensTheUpgradeWindow) {
    engine::Node* zone = SceneNode("Island/Buildings/GarageZone");
    engine::Node* locked = SceneNode("Island/Buildings/Garage/Locked");
    engine::Node* bought = SceneNode("Island/Buildings/Garage/Bought");
    ASSERT_TRUE(zone && locked && bought);
    app->Step(5);
    EXPECT_TRUE(locked->ActiveInHierarchy());
    EXPECT_FALSE(zone->ActiveInHierarchy());

    boot->GetContainer().Resolve<engine::SignalBus>().TryFire<FirstExchangeRewardClaimSignal>();
    const auto& garage = [&] { return progression->LevelsProgressionData()[0].UpgradesBuildingProgressionData(); };
    EXPECT_TRUE(garage().IsUnlocked());
    EXPECT_TRUE(zone->ActiveInHierarchy());
    EXPECT_FALSE(locked->ActiveInHierarchy());
    app->Step(int(4.0f / kFrame)); // the guide camera's shot, then the controls come back

    const int32_t coins = Coins();
    userSave->AddCurrency(ECurrencyType::Coin, 40, false);
    // East of the shaft and of the lift beside it, and north to the zone in
    // front of the garage.
    const engine::Vec3 zoneAt = zone->Position();
    ASSERT_TRUE(DriveTo(4.6f, -4.0f, 0.7f));
    ASSERT_TRUE(DriveTo(7.0f, -2.4f, 0.6f));
    ASSERT_TRUE(DriveTo(7.0f, zoneAt.z - 1.0f, 0.7f));
    ASSERT_TRUE(DriveTo(zoneAt.x, zoneAt.z, 0.7f)) << "the car did not reach the garage's buy zone";
    Release();
    for (int i = 0; i < int(4.0f / kFrame) && !garage().IsBought(); ++i) app->Step();
    ASSERT_TRUE(garage().IsBought()) << "paid " << garage().BuyZoneCoinsSpend();
    EXPECT_EQ(Coins(), coins + 40 - garage().BuyZoneCoinsSpend());
    EXPECT_TRUE(bought->ActiveInHierarchy());
    EXPECT_FALSE(zone->ActiveInHierarchy());

    // Straight on into the garage and onto its lift.
    auto& ui = boot->GetContainer().Resolve<IUIManager>();
    const engine::Vec3 lift = SceneNode("Island/Buildings/Garage/Bought/Bay")->Position();
    for (int i = 0; i < int(6.0f / kFrame) && !ui.IsShow(EWindowType::UpgradeWindow); ++i) {
        const engine::Vec3 p = CarPosition();
        Steer({lift.x - p.x, lift.z - p.z});
    }
    Release();
    ASSERT_TRUE(ui.IsShow(EWindowType::UpgradeWindow)) << "the lift did not open the upgrade window";
    EXPECT_EQ(level->upgradesCamera->Priority(), LevelController::kTakeOverPriority);
}

// Five layers down the lift east of the dig carries the car up: it waits at the
// lower stop, level with the floor under the layer being dug, takes the car on, rises at its
// speed with the shot back on the surface camera and lets the car go at the
// top; the car drives round to the factory and sells what it dug.
TEST_F(IslandEndToEnd, FiveLayersDownTheLiftCarriesTheCarUpToSell) {
    CarProgressionData tiers;
    tiers.SpeedTier = 6;
    tiers.PowerTier = 6;
    car->UpdateCarProgression(tiers);
    engine::Node* lift = SceneNode("Island/Layers/Elevator");
    ASSERT_NE(lift, nullptr);
    Elevator* elevator = lift->GetComponent<Elevator>();
    ASSERT_NE(elevator, nullptr);
    app->Step(5);
    EXPECT_TRUE(elevator->IsElevatorUp()) << "the car is at the surface";

    ASSERT_TRUE(DriveTo(0, -4.5f)) << "the car did not reach the pit";
    const float lanes[] = {-1.9f, -0.65f, 0.65f, 1.9f};
    for (int pass = 0; pass < 16 && platforms->CurrentLayer() < 5; ++pass) {
        for (int i = 0; i < 4 && platforms->CurrentLayer() < 5; ++i) {
            const float x = lanes[pass % 2 == 0 ? i : 3 - i];
            const bool north = i % 2 == 0;
            DriveTo(x, north ? -1.7f : 1.7f, 0.4f, 3.0f);
            DriveTo(x, north ? 1.7f : -1.7f, 0.4f, 3.0f);
        }
    }
    ASSERT_GE(platforms->CurrentLayer(), 5) << "five layers were not dug through";
    ASSERT_GT(TrunkCount(), 0);
    app->Step(2);
    EXPECT_FALSE(elevator->IsElevatorUp()) << "the lift waits down while the car is down";
    EXPECT_NEAR(elevator->platform->Position().y, -float(platforms->CurrentLayer() + 1), 0.01f)
        << "level with the floor under the layer being dug";

    // Into the shaft and onto the deck: the lift takes the car up.
    const int items = TrunkCount();
    const float bottom = elevator->platform->Position().y;
    DriveTo(2.4f, 0.0f, 0.4f, 4.0f);
    DriveTo(4.6f, 0.0f, 0.3f, 4.0f);
    Release();
    ASSERT_TRUE(elevator->IsRiding()) << "the car at (" << CarPosition().x << " " << CarPosition().y << " "
                                      << CarPosition().z << ") did not board the lift";
    double rising = -1;
    const double start = boot->GetWorld().GetTime().UnscaledTime();
    while (boot->GetWorld().GetTime().UnscaledTime() - start < 15.0 &&
           (car->GetNode().Parent() == elevator->passengerPosition || rising < 0)) {
        app->Step();
        if (rising < 0 && elevator->platform->Position().y > bottom + 1e-3f)
            rising = boot->GetWorld().GetTime().UnscaledTime();
    }
    ASSERT_GE(rising, 0) << "the lift did not rise";
    // The ease starts gently: the first movement shows a little after the start.
    EXPECT_NEAR(boot->GetWorld().GetTime().UnscaledTime() - rising, -bottom / elevator->rideSpeed, 0.25);
    EXPECT_TRUE(elevator->IsElevatorUp());
    EXPECT_NEAR(CarPosition().y, 0.0f, 0.1f) << "the car is let go at the surface";
    EXPECT_FALSE(Level()->IsCameraUnderground());
    EXPECT_EQ(TrunkCount(), items);

    // Off the deck to the north, round to the landing and onto the factory's pad.
    const int32_t coinsBefore = Coins();
    // The depth reward of layer 5 waits for its claim, as a player would tap it.
    auto* ui = boot->GetContainer().TryResolve<UIManager>();
    for (int i = 0; i < int(10.0f / kFrame) && ui && ui->IsShow(EWindowType::MoneyRewardWindow); ++i) {
        auto* reward = dynamic_cast<MoneyRewardWindow*>(ui->FindWindow(EWindowType::MoneyRewardWindow));
        if (reward && reward->claimButton && i % 60 == 30) reward->claimButton->Click();
        app->Step();
    }
    ASSERT_TRUE(DriveTo(4.6f, 7.0f, 0.6f)) << "the car did not drive off the lift";
    ASSERT_TRUE(DriveTo(1.2f, 12.4f, 0.6f));
    ASSERT_TRUE(DriveTo(0, 15.2f, 0.6f)) << "the car did not reach the factory";
    Release();
    for (int i = 0; i < int(12.0f / kFrame) && TrunkCount() > 0; ++i) app->Step();
    EXPECT_EQ(TrunkCount(), 0);
    EXPECT_GT(Coins(), coinsBefore) << "nothing was sold";
}

} // namespace
} // namespace game::e2e_test
