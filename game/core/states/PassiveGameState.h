#pragma once
// A state whose type is authored and which does nothing itself: the step is
// driven entirely by triggers fired elsewhere. Lets a graph name a step before
// (or without) a dedicated state class for it.
#include "game/core/states/BaseGameState.h"

namespace game {

class PassiveGameState : public BaseGameState {
public:
    EGameState StateType() const override { return stateType; }
    void OnEnter(EGameState) override {}
    void OnTick() override {}
    void OnExit(EGameState) override {}

    void DescribeFields(engine::FieldVisitor& f) override;

    EGameState stateType = EGameState::None;
};

} // namespace game
