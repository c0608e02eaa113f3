/*
 * Loads an authored state machine and links it for use by animators. The DescribeFields methods
 * pass each authored field to a visitor, and clip and behaviour slots create their object from its
 * type name when reading. Resolve then turns names into ids and indices, so animators need no name
 * lookups while ticking. It must succeed before an Animator will build from the controller, and
 * must run again after names or transitions change.
 */
#include "engine/anim/AnimatorController.h"

#include <algorithm>

#include "engine/anim/Animator.h"
#include "engine/content/FieldVisitor.h"

namespace engine {

// The id isn't described because Resolve derives it from the name.
void AnimatorParameter::DescribeFields(FieldVisitor& f) {
    f("name", name);
    f("type", type);
    f("defaultFloat", defaultFloat);
    f("defaultInt", defaultInt);
    f("defaultBool", defaultBool);
}

void AnimatorCondition::DescribeFields(FieldVisitor& f) {
    f("parameter", parameter);
    f("mode", mode);
    f("threshold", threshold);
}

void AnimatorTransition::DescribeFields(FieldVisitor& f) {
    f("to", to);
    f("hasExitTime", hasExitTime);
    f("exitTime", exitTime);
    f("conditions", conditions);
}

// The type comes first because it decides which object to create; that object then takes its own
// fields from the same visitor. A slot with type PopIn and duration 0.3 creates the clip, then
// hands it the duration.
void AnimatorClipSlot::DescribeFields(FieldVisitor& f) {
    f("type", type);
    f("target", target);
    if (f.IsReading()) {
        clip = AnimRegistry::Global().CreateClip(type);
        if (!clip.object) {
            f.Fail("unknown clip type '" + type + "' (register it with AnimRegistry::RegisterClip)");
            return;
        }
    }
    if (clip.object) clip.object->DescribeFields(f);
}

void AnimatorBehaviourSlot::DescribeFields(FieldVisitor& f) {
    f("type", type);
    if (f.IsReading()) {
        behaviour = AnimRegistry::Global().CreateBehaviour(type);
        if (!behaviour.object) {
            f.Fail("unknown state behaviour type '" + type + "' (register it with AnimRegistry::RegisterBehaviour)");
            return;
        }
    }
    if (behaviour.object) behaviour.object->DescribeFields(f);
}

void AnimatorState::DescribeFields(FieldVisitor& f) {
    f("name", name);
    f("speed", speed);
    f("speedParameter", speedParameter);
    f("length", length);
    f("loop", loop);
    f("clips", clips);
    f("behaviours", behaviours);
    f("transitions", transitions);
}

// With no authored length, clips of 0.3 and 0.5 s give 0.5, and clips that all report 0 give 1.
// The result must stay above zero because Animator divides by it.
float AnimatorState::EffectiveLength() const {
    if (length > 0) return length;
    float longest = 0;
    for (const auto& c : clips)
        if (c.clip.object) longest = std::max(longest, c.clip.object->Length());
    return longest > 0 ? longest : 1.0f;
}

void AnimatorController::DescribeFields(FieldVisitor& f) {
    f("parameters", parameters);
    f("defaultState", defaultState);
    f("states", states);
    f("anyStateTransitions", anyStateTransitions);
    // Linking waits until all fields are read, since a transition may name a state that comes
    // later in the list.
    if (f.IsReading()) {
        std::string error;
        if (!Resolve(&error)) f.Fail(error);
    }
}

// Names must match exactly; with duplicates the first state wins.
int AnimatorController::FindState(std::string_view name) const {
    for (size_t i = 0; i < states.size(); ++i)
        if (states[i].name == name) return int(i);
    return -1;
}

// Finds nothing useful until Resolve has filled in the ids.
const AnimatorParameter* AnimatorController::FindParameter(int id) const {
    for (const auto& p : parameters)
        if (p.id == id) return &p;
    return nullptr;
}

// Stops at the first problem and marks the controller unresolved, even if an earlier call
// succeeded. The error text is written only on failure.
bool AnimatorController::Resolve(std::string* error) {
    auto fail = [&](std::string message) {
        if (error) *error = std::move(message);
        _resolved = false;
        return false;
    };
    // Parameter ids come first because the condition and speed checks below look parameters up by
    // id.
    for (auto& p : parameters) {
        if (p.name.empty()) return fail("parameters: a parameter has no name");
        p.id = Animator::StringToHash(p.name);
    }
    if (states.empty()) return fail("states: a controller needs at least one state");
    auto resolveTransitions = [&](std::vector<AnimatorTransition>& list, const std::string& where) {
        for (auto& t : list) {
            t.toIndex = FindState(t.to);
            if (t.toIndex < 0) return fail(where + ": transition to unknown state '" + t.to + "'");
            // With neither, the transition would pass on the first test and leave the state at
            // once.
            if (!t.hasExitTime && t.conditions.empty())
                return fail(where + ": transition to '" + t.to + "' needs conditions or an exit time");
            for (auto& c : t.conditions) {
                c.id = Animator::StringToHash(c.parameter);
                if (!FindParameter(c.id))
                    return fail(where + ": condition on unknown parameter '" + c.parameter + "'");
            }
        }
        return true;
    };
    for (auto& s : states) {
        if (s.name.empty()) return fail("states: a state has no name");
        s.nameHash = Animator::StringToHash(s.name);
        // 0 stands for no speed parameter, which Animator tests before multiplying.
        s.speedParameterId = s.speedParameter.empty() ? 0 : Animator::StringToHash(s.speedParameter);
        if (!s.speedParameter.empty() && !FindParameter(s.speedParameterId))
            return fail("states." + s.name + ": unknown speed parameter '" + s.speedParameter + "'");
        // The message is already set by the helper, so only the failure is passed on.
        if (!resolveTransitions(s.transitions, "states." + s.name)) return false;
    }
    if (!resolveTransitions(anyStateTransitions, "anyStateTransitions")) return false;
    // Index 0 is valid here because an empty state list was refused above.
    _defaultIndex = defaultState.empty() ? 0 : FindState(defaultState);
    if (_defaultIndex < 0) return fail("defaultState: unknown state '" + defaultState + "'");
    _resolved = true;
    return true;
}

} // namespace engine
