#include <gtest/gtest.h>

#include <string>

#include "engine/EngineTypes.h"
#include "engine/content/AssetCatalogue.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "engine/di/Container.h"
#include "engine/scene/Scene.h"
#include "engine/scene/World.h"
#include "engine/signals/SignalBus.h"
#include "engine/ui/Text.h"
#include "game/common/BaseInstaller.h"
#include "game/core/CoreRegistration.h"
#include "game/economy/LevelsConfig.h"
#include "game/core/SessionData.h"
#include "game/core/loading/LevelLoaderDecorator.h"
#include "game/core/states/GameStateMachine.h"
#include "game/save/ProgressionSaveModel.h"
#include "game/services/PublisherSdk.h"
#include "game/ui/UIManager.h"
#include "game/ui/UiModuleInstaller.h"
#include "game/ui/UiRegistration.h"
#include "game/ui/loading/LoadingWindow.h"
#include "game/ui/loading/LoadingWindowRegistration.h"

namespace game {
namespace {

constexpr float kFrame = 1.0f / 60;
constexpr const char* kFirstTransition = "Transition game state from None to LoadingIslandState";

// The shipped start-up scene, game scene, loading window and state graph, with
// the installers they need; the save is an in-memory progression at island 0.
class Startup : public ::testing::Test {
protected:
    Startup() : catalogue(registry), container(&world) {
        SessionData::LoadFromLoading = false;
        engine::RegisterEngineTypes(registry);
        RegisterCoreTypes(registry);
        RegisterUiComponents(registry);
        RegisterLoadingWindowComponents(registry);
        registry.RegisterAsset<LevelsConfig>("LevelsConfig"); // registered with the economy configs in the game
        catalogue.Scan(DRILL_CONTENT_DIR);
        world.Scenes().SetSource(&catalogue.SceneSource());

        container.AttachTo(world);
        container.Bind<engine::World>().FromInstance(&world);
        container.Bind<engine::AssetCatalogue>().FromInstance(&catalogue);
        container.Bind<engine::SignalBus>().FromInstance(&bus);
        container.Bind<IProgressionSaveModel>().FromInstance(&progression);
        container.Bind<LevelsConfig>().FromInstance(&catalogue.Get<LevelsConfig>("levels-config"));
        catalogue.Get<BaseInstaller>("level-module-installer").InstallBindings(container);
        catalogue.Get<UiModuleInstaller>("ui-manager-installer").InstallBindings(container);
        catalogue.Get<BaseInstaller>("game-states-installer").InstallBindings(container);
        container.FinishInstallation();
        machine = &container.Resolve<GameStateMachine>();
        ui = &container.Resolve<UIManager>();
    }
    ~Startup() override {
        world.Shutdown();
        SessionData::LoadFromLoading = false;
    }

    int FirstTransitions() const {
        int n = 0;
        for (auto& e : log.Entries()) n += e.message == kFirstTransition;
        return n;
    }

    engine::LogCapture log;
    engine::ComponentRegistry registry;
    engine::AssetCatalogue catalogue;
    engine::World world;
    engine::Container container;
    engine::SignalBus bus;
    ProgressionSaveModel progression;
    GameStateMachine* machine = nullptr;
    UIManager* ui = nullptr;
};

TEST_F(Startup, StartUpSceneCoversTheLoadWithTheWindowThenStartsTheMachineOnce) {
    ASSERT_NE(world.Scenes().LoadScene("startup", engine::ELoadSceneMode::Single), nullptr);
    EXPECT_TRUE(SessionData::LoadFromLoading);
    EXPECT_EQ(world.GetTime().TargetFrameRate(), 60);
    EXPECT_FALSE(world.GetTime().VSync());

    world.Frame(kFrame); // the window's template arrives; its show animation starts
    EXPECT_TRUE(ui->IsShow(EWindowType::Loading));
    EXPECT_EQ(machine->CurrentState(), nullptr); // waits for the game scene
    EXPECT_NE(world.Scenes().FindScene("startup"), nullptr);

    world.Advance(1.0f, kFrame); // the show animation ends: SDK, game scene, machine
    EXPECT_TRUE(PublisherSdk::IsStarted());
    EXPECT_EQ(world.Scenes().FindScene("startup"), nullptr);
    EXPECT_NE(world.Scenes().FindScene("GameScene"), nullptr);
    EXPECT_TRUE(machine->StateIs(EGameState::LoadingIslandState));
    EXPECT_EQ(FirstTransitions(), 1);
    EXPECT_EQ(log.Count(engine::ELogLevel::Warning), 0);
    // The window outlives the start-up scene; the island flow tells it when loading is done.
    EXPECT_TRUE(ui->IsShow(EWindowType::Loading));

    world.Advance(2.0f, kFrame);
    EXPECT_EQ(FirstTransitions(), 1);
}

TEST_F(Startup, GameSceneAloneStartsTheMachineWithoutTheLoadingWindow) {
    ASSERT_NE(world.Scenes().LoadScene("GameScene", engine::ELoadSceneMode::Single), nullptr);
    EXPECT_FALSE(SessionData::LoadFromLoading);

    world.Frame(kFrame);
    EXPECT_TRUE(machine->StateIs(EGameState::LoadingIslandState));
    // The game scene's linker told the loader where template islands go.
    auto* loader = dynamic_cast<LevelLoaderDecorator*>(&container.Resolve<ILevelLoader>());
    ASSERT_NE(loader, nullptr);
    EXPECT_EQ(loader->Templates().Root(), world.Scenes().FindScene("GameScene")->Find("Level/Islands"));
    world.Advance(1.0f, kFrame);
    EXPECT_EQ(FirstTransitions(), 1);
    EXPECT_FALSE(ui->IsShow(EWindowType::Loading));
    EXPECT_FALSE(ui->IsLoading(EWindowType::Loading));
}

TEST_F(Startup, ShippedLoadingWindowCyclesAndFinishesThroughTheManager) {
    ASSERT_NE(world.Scenes().LoadScene("startup", engine::ELoadSceneMode::Single), nullptr);
    world.Advance(1.0f, kFrame);
    auto* window = dynamic_cast<LoadingWindow*>(ui->FindWindow(EWindowType::Loading));
    ASSERT_NE(window, nullptr);
    EXPECT_NE(window->loadingLabel->text, window->loadedText);

    // What the island flow does once the first island is ready.
    ui->UpdateWindow(EWindowType::Loading, std::make_shared<LoadingWindowData>(true, nullptr));
    EXPECT_EQ(window->loadingLabel->text, "LOADING:D");
    world.Advance(1.0f, kFrame); // finish delay, then the hide animation
    EXPECT_FALSE(ui->IsShow(EWindowType::Loading));
}

} // namespace
} // namespace game

namespace game {
namespace {

// A world without the project container (a tool, or a scene opened directly)
// never injects the start-up controller: it reports that instead of crashing.
TEST(StartupWithoutContainer, ControllerReportsTheMissingContainer) {
    engine::ComponentRegistry registry;
    engine::RegisterEngineTypes(registry);
    RegisterCoreTypes(registry);
    engine::AssetCatalogue catalogue(registry);
    catalogue.Scan(DRILL_CONTENT_DIR);
    engine::World world;
    world.Scenes().SetSource(&catalogue.SceneSource());
    engine::LogCapture log;

    ASSERT_NE(world.Scenes().LoadScene("startup", engine::ELoadSceneMode::Single), nullptr);
    ASSERT_NE(world.Scenes().LoadScene("GameScene", engine::ELoadSceneMode::Single), nullptr);
    world.Frame(kFrame);

    EXPECT_TRUE(log.Contains("LoadingController was not injected (no project container); the start-up sequence "
                             "cannot run. Start through the game's boot, which installs the project installers.",
                             engine::ELogLevel::Error));
    EXPECT_FALSE(SessionData::LoadFromLoading);
    world.Shutdown();
}

} // namespace
} // namespace game
