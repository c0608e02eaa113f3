#pragma once
// Authored state machine shared by every Animator that uses it: parameters,
// states (with procedural clips and behaviours), transitions on parameter
// conditions or exit time. Content file:
//   { "type": "AnimatorController",
//     "parameters": [ { "name": "ShowWindow", "type": "Trigger" } ],
//     "defaultState": "Hidden",
//     "states": [ { "name": "Hidden", "transitions": [ { "to": "Showing",
//                   "conditions": [ { "parameter": "ShowWindow", "mode": "If" } ] } ] },
//                 { "name": "Showing", "clips": [ { "type": "PopIn", "duration": 0.3 } ],
//                   "transitions": [ { "to": "Shown", "hasExitTime": true, "exitTime": 1 } ] }, ... ],
//     "anyStateTransitions": [] }
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/AnimRegistry.h"
#include "engine/content/Asset.h"

namespace engine {

enum class EAnimatorParameterType : int32_t { Float = 0, Int = 1, Bool = 2, Trigger = 3 };
enum class EConditionMode : int32_t { If = 0, IfNot = 1, Greater = 2, Less = 3, Equals = 4, NotEqual = 5 };

template <class T> struct EnumInfo;
template <> struct EnumInfo<EAnimatorParameterType> {
    static constexpr const char* names[] = {"Float", "Int", "Bool", "Trigger"};
    static constexpr int32_t values[] = {0, 1, 2, 3};
};
template <> struct EnumInfo<EConditionMode> {
    static constexpr const char* names[] = {"If", "IfNot", "Greater", "Less", "Equals", "NotEqual"};
    static constexpr int32_t values[] = {0, 1, 2, 3, 4, 5};
};

struct AnimatorParameter {
    std::string name;
    EAnimatorParameterType type = EAnimatorParameterType::Bool;
    float defaultFloat = 0;
    int32_t defaultInt = 0;
    bool defaultBool = false;
    int id = 0; // hash of name, set by Resolve
    void DescribeFields(FieldVisitor& f);
};

struct AnimatorCondition {
    std::string parameter;
    EConditionMode mode = EConditionMode::If;
    float threshold = 0;
    int id = 0;
    void DescribeFields(FieldVisitor& f);
};

struct AnimatorTransition {
    std::string to;
    bool hasExitTime = false;
    float exitTime = 1; // normalised state time
    std::vector<AnimatorCondition> conditions;
    int toIndex = -1;
    void DescribeFields(FieldVisitor& f);
};

// A clip on a state, by registered type, animating `target` (a path below the
// animator's node; empty for the node itself).
struct AnimatorClipSlot {
    std::string type;
    std::string target;
    Prototype<AnimationClip> clip;
    void DescribeFields(FieldVisitor& f);
};

struct AnimatorBehaviourSlot {
    std::string type;
    Prototype<StateMachineBehaviour> behaviour;
    void DescribeFields(FieldVisitor& f);
};

struct AnimatorState {
    std::string name;
    float speed = 1;
    std::string speedParameter; // optional float parameter multiplying the speed
    float length = 0;           // seconds; 0 takes the longest clip's length (1 when none has one)
    bool loop = true;           // false: time stops at the length
    std::vector<AnimatorClipSlot> clips;
    std::vector<AnimatorBehaviourSlot> behaviours;
    std::vector<AnimatorTransition> transitions;
    int nameHash = 0;
    int speedParameterId = 0;
    void DescribeFields(FieldVisitor& f);

    // Building in code (tools, tests).
    template <class T> T& AddClip(std::string targetPath = {}) {
        auto obj = std::make_unique<T>();
        T& ref = *obj;
        clips.push_back({"", std::move(targetPath), MakePrototype<AnimationClip>(std::move(obj))});
        return ref;
    }
    template <class T> T& AddBehaviour() {
        auto obj = std::make_unique<T>();
        T& ref = *obj;
        behaviours.push_back({"", MakePrototype<StateMachineBehaviour>(std::move(obj))});
        return ref;
    }
    AnimatorTransition& AddTransition(std::string toState) {
        transitions.push_back({});
        transitions.back().to = std::move(toState);
        return transitions.back();
    }
    float EffectiveLength() const;
};

class AnimatorController : public Asset {
public:
    std::vector<AnimatorParameter> parameters;
    std::string defaultState; // empty: the first state
    std::vector<AnimatorState> states;
    std::vector<AnimatorTransition> anyStateTransitions;

    void DescribeFields(FieldVisitor& f) override;
    // Links names to indices and ids; false with a message naming the bad field.
    // Content calls it while loading; code-built controllers call it once built.
    bool Resolve(std::string* error = nullptr);
    bool IsResolved() const { return _resolved; }

    int FindState(std::string_view name) const;
    int DefaultStateIndex() const { return _defaultIndex; }
    const AnimatorParameter* FindParameter(int id) const;

    AnimatorParameter& AddParameter(std::string name, EAnimatorParameterType type) {
        parameters.push_back({std::move(name), type});
        return parameters.back();
    }
    AnimatorState& AddState(std::string name) {
        states.push_back({});
        states.back().name = std::move(name);
        return states.back();
    }

private:
    int _defaultIndex = -1;
    bool _resolved = false;
};

} // namespace engine
