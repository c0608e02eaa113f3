#pragma once
// The authored state graph: the start state and every state it uses. Only the
// listed states receive their dependencies, so the start state and every
// reachable state must be listed.
#include <vector>

#include "engine/content/Asset.h"
#include "engine/content/FieldVisitor.h"

namespace game {

class BaseGameState;

class GameStateMachineConfig : public engine::Asset {
public:
    BaseGameState* StartState() const;
    std::vector<BaseGameState*> States() const;

    void DescribeFields(engine::FieldVisitor& f) override;

    // For graphs built in code.
    void SetStartState(BaseGameState* state);
    void AddState(BaseGameState* state);

private:
    engine::AssetRef<BaseGameState> startState;
    std::vector<engine::AssetRef<BaseGameState>> states;
};

} // namespace game
