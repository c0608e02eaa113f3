#pragma once
#include "engine/tasks/Task.h"
#include "game/core/states/BaseGameState.h"

namespace game {

// Generic start: loads the level unless the menu already shows it, starts it
// and moves on with Next.
class BaseStartGameState : public BaseGameState {
public:
    EGameState StateType() const override { return EGameState::StartGame; }
    void OnEnter(EGameState previousState) override;
    void OnTick() override {}
    void OnExit(EGameState nextState) override {}

protected:
    virtual engine::Task<bool> LoadLevel();

private:
    engine::Task<> Enter();
};

} // namespace game
