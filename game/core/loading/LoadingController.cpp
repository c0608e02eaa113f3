#include "game/core/loading/LoadingController.h"

#include <stdexcept>
#include <string>

#include "engine/core/Log.h"
#include "engine/di/Resolver.h"
#include "engine/scene/Scene.h"
#include "engine/scene/World.h"
#include "game/core/SessionData.h"
#include "game/core/loading/LoadingWindowData.h"
#include "game/core/states/GameStateMachine.h"
#include "game/common/IUIManager.h"
#include "game/services/PublisherSdk.h"

namespace game {

void LoadingController::Inject(engine::Resolver& r) {
    gameStateMachine = &r.Resolve<GameStateMachine>();
    uiManager = &r.Resolve<IUIManager>();
}

void LoadingController::Awake() {
    if (!uiManager || !gameStateMachine) {
        // A world without the project container never injected this controller.
        engine::Log::Error("LoadingController was not injected (no project container); the start-up sequence "
                           "cannot run. Start through the game's boot, which installs the project installers.",
                           this);
        return;
    }
    auto& time = GetWorld().GetTime();
    time.SetTargetFrameRate(60);
    time.SetVSync(false);
    // The machine reads it at the end of the first frame, after this hook: it
    // then waits for the game scene instead of starting itself.
    SessionData::LoadFromLoading = true;
    auto onShowed = [world = &GetWorld(), machine = gameStateMachine] { StartLoading(*world, *machine); };
    uiManager->Show(EWindowType::Loading, std::make_shared<LoadingWindowData>(false, std::move(onShowed)));
}

void LoadingController::StartLoading(engine::World& world, GameStateMachine& gameStateMachine) {
    StartLoadingAsync(world, gameStateMachine).Forget();
}

engine::Task<> LoadingController::StartLoadingAsync(engine::World& world, GameStateMachine& gameStateMachine) {
    co_await LoadComponents();
    LoadGame(world, gameStateMachine).Forget();
}

engine::Task<bool> LoadingController::LoadComponents() {
    SdkManualStart::StartSDK();
    co_return true;
}

engine::Task<> LoadingController::LoadGame(engine::World& world, GameStateMachine& gameStateMachine) {
    std::string error;
    engine::Scene* scene = world.Scenes().LoadScene(kGameSceneName, engine::ELoadSceneMode::Single, &error);
    if (!scene) throw std::runtime_error(std::string("Can not load ") + kGameSceneName + ": " + error);
    // Scene loads complete within the call (components injected and awoken), so
    // there is no frame to wait for before the machine starts.
    ProcessGameLoaded(gameStateMachine);
    co_return;
}

void LoadingController::ProcessGameLoaded(GameStateMachine& gameStateMachine) { gameStateMachine.Init(); }

} // namespace game
