#pragma once
// The ship sails off with every unlocked island's car on deck; its departure tween fires Next
// back into the island load.
#include "game/core/states/BaseGameState.h"

namespace game {

class ShipDepartureState : public BaseGameState {
public:
    EGameState StateType() const override { return EGameState::ShipDepartureState; }
    void OnEnter(EGameState previousState) override;
    void OnTick() override {}
    void OnExit(EGameState nextState) override;

};

} // namespace game
