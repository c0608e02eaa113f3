#pragma once
// Play: the car is driven and the bots come; the level controller's ChangeLevel fires
// Departure once another island is chosen on the map.
#include "game/core/states/BaseGameState.h"

namespace game {

class CustomInGameState : public BaseGameState {
public:
    EGameState StateType() const override { return EGameState::InGame; }
    void OnEnter(EGameState previousState) override;
    void OnTick() override {}
    void OnExit(EGameState nextState) override;

};

} // namespace game
