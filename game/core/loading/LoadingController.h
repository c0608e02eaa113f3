#pragma once
// The start-up scene's one behaviour: show the loading window, start the
// publisher SDK once the window covers the screen, then replace the start-up
// scene with the game scene and start the game state machine.
#include "engine/scene/Component.h"
#include "engine/tasks/Task.h"

namespace engine {
class World;
}

namespace game {

class GameStateMachine;
class IUIManager;

class LoadingController : public engine::Component {
public:
    static constexpr const char* kGameSceneName = "GameScene";

    void Inject(engine::Resolver& resolver) override;
    void Awake() override;

private:
    // Continues when the loading window's show animation has ended.
    void StartLoading();
    engine::Task<> StartLoadingAsync();
    engine::Task<bool> LoadComponents();
    // Static: the single-mode load replaces this controller's scene, so the
    // routine must not reach back into the controller once it has begun.
    static engine::Task<> LoadGame(engine::World& world, GameStateMachine& gameStateMachine);
    static void ProcessGameLoaded(GameStateMachine& gameStateMachine);

    GameStateMachine* gameStateMachine = nullptr;
    IUIManager* uiManager = nullptr;
};

} // namespace game
