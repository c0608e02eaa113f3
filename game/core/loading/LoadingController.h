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
    // The rest of the sequence is static and holds only project-wide objects:
    // the single-mode load replaces this controller's scene, and the window
    // that calls back belongs to the project, not to this scene.
    // Continues when the loading window's show animation has ended.
    static void StartLoading(engine::World& world, GameStateMachine& gameStateMachine);
    static engine::Task<> StartLoadingAsync(engine::World& world, GameStateMachine& gameStateMachine);
    static engine::Task<bool> LoadComponents();
    static engine::Task<> LoadGame(engine::World& world, GameStateMachine& gameStateMachine);
    static void ProcessGameLoaded(GameStateMachine& gameStateMachine);

    GameStateMachine* gameStateMachine = nullptr;
    IUIManager* uiManager = nullptr;
};

} // namespace game
