/*
 * Generic win state: all its work happens on entry and exit, so a tick does nothing.
 */
#pragma once
#include "game/core/states/BaseGameState.h"

namespace game {

class BaseWinState : public BaseGameState {
public:
    EGameState StateType() const override { return EGameState::Win; }
    void OnEnter(EGameState previousState) override;
    void OnTick() override {}
    void OnExit(EGameState nextState) override;
};

} // namespace game
