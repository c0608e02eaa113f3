#pragma once
// A state for tests: its type is chosen per object, every hook is written to a
// shared journal, and OnEnter can run an action (e.g. fire a trigger).
#include <functional>
#include <string>
#include <vector>

#include "game/core/states/BaseGameState.h"

namespace game::test {

class RecordingState : public BaseGameState {
public:
    RecordingState(EGameState type, std::vector<std::string>& journal, std::string name)
        : _type(type), _journal(journal), _name(std::move(name)) {}

    EGameState StateType() const override { return _type; }
    void OnEnter(EGameState previous) override {
        _journal.push_back(_name + ".OnEnter(" + ToString(previous) + ")");
        if (onEnter) onEnter();
    }
    void OnTick() override { _journal.push_back(_name + ".OnTick"); }
    void OnExit(EGameState next) override { _journal.push_back(_name + ".OnExit(" + ToString(next) + ")"); }

    std::function<void()> onEnter;

private:
    EGameState _type;
    std::vector<std::string>& _journal;
    std::string _name;
};

} // namespace game::test
