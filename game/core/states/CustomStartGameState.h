#pragma once
// The island is prepared (car, stick figure, layers, environment) and the loading window, if
// it is up, hears that loading is done; the level controller fires Next once the stick figure
// sits in the car.
#include "game/core/states/BaseGameState.h"

namespace game {

class CustomStartGameState : public BaseGameState {
public:
    EGameState StateType() const override { return EGameState::StartGame; }
    void OnEnter(EGameState previousState) override;
    void OnTick() override {}
    void OnExit(EGameState nextState) override;

protected:
    // Prepares the island; subclasses may add to it.
    virtual void LoadLevel();
};

} // namespace game
