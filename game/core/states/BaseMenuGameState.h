#pragma once
#include "engine/tasks/Task.h"
#include "game/core/states/BaseGameState.h"

namespace game {

// Generic menu: optionally keeps the level loaded behind it and optionally
// brings its own menu scene.
class BaseMenuGameState : public BaseGameState {
public:
    EGameState StateType() const override { return EGameState::Menu; }
    void OnEnter(EGameState previousState) override;
    void OnTick() override {}
    void OnExit(EGameState nextState) override;

protected:
    // Fire and forget: loads the current island and hands it to the level controller.
    virtual void LoadLevel();
    virtual void TryUnloadLevel();
    virtual void LoadMenuAsScene();
    virtual void UnloadMenuAsScene();

private:
    engine::Task<> LoadLevelAsync();
};

} // namespace game
