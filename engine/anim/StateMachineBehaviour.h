#pragma once
// Game code attached to an animator state: told when the state is entered, on
// every update while it runs, and when it is left. Derive, register the type by
// name (AnimRegistry::RegisterBehaviour<T>("Name")) and list it on a state:
//   { "name": "Shown", "behaviours": [ { "type": "WindowChangeStateMachineBehaviour", "isShowed": true } ] }
// Each animator gets its own copy (made with T's copy constructor) of the authored one.
#include <string_view>

namespace engine {

class Animator;
class FieldVisitor;

struct AnimatorStateInfo {
    std::string_view name;
    int nameHash = 0;
    int index = -1;
    float time = 0;           // seconds in the state, speed applied
    float normalizedTime = 0; // time / length; past 1 once a looping state has wrapped
    float length = 1;
    bool loop = true;
    bool IsName(std::string_view n) const { return n == name; }
};

class StateMachineBehaviour {
public:
    virtual ~StateMachineBehaviour() = default;
    virtual void DescribeFields(FieldVisitor&) {}
    virtual void OnStateEnter(Animator&, const AnimatorStateInfo&) {}
    virtual void OnStateUpdate(Animator&, const AnimatorStateInfo&) {}
    virtual void OnStateExit(Animator&, const AnimatorStateInfo&) {}
};

} // namespace engine
