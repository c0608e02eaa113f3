/*
 * Looks up factories by name and runs them, so each successful call yields a newly made prototype.
 * The shared registry is constructed on the first call to Global.
 */
#include "engine/anim/AnimRegistry.h"

namespace engine {

AnimRegistry& AnimRegistry::Global() {
    static AnimRegistry registry;
    return registry;
}

Prototype<AnimationClip> AnimRegistry::CreateClip(std::string_view name) const {
    auto it = _clips.find(name);
    return it == _clips.end() ? Prototype<AnimationClip>{} : it->second();
}

Prototype<StateMachineBehaviour> AnimRegistry::CreateBehaviour(std::string_view name) const {
    auto it = _behaviours.find(name);
    return it == _behaviours.end() ? Prototype<StateMachineBehaviour>{} : it->second();
}

} // namespace engine
