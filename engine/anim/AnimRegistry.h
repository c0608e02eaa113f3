/*
 * Turns a type name from a controller asset into an object that can be copied for each animator.
 * Registering stores a factory under the name; creating runs that factory and returns a prototype,
 * whose Copy then makes further objects of the same concrete type.
 */
#pragma once
// Clip and state-behaviour types by the names controller assets use. One per
// process, filled explicitly: RegisterAnimComponents adds the built-in clips,
// game modules add their behaviours from their own registration functions.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>

#include "engine/anim/AnimationClip.h"
#include "engine/anim/StateMachineBehaviour.h"

namespace engine {

// Pairs an object held by its base type with the function that knows its real type, so it can be
// copied without a virtual clone method.
template <class Base> struct Prototype {
    using Clone = std::unique_ptr<Base> (*)(const Base&);
    std::unique_ptr<Base> object;
    Clone clone = nullptr;
    // Gives null for an empty prototype, so callers have to check the result.
    std::unique_ptr<Base> Copy() const { return object && clone ? clone(*object) : nullptr; }
};

template <class Base, class T> Prototype<Base> MakePrototype(std::unique_ptr<T> object) {
    static_assert(std::is_copy_constructible_v<T>, "each animator gets a copy: the type must be copyable");
    Prototype<Base> p;
    p.object = std::move(object);
    // The cast holds because object was a T when it was stored; replacing object with another type
    // without replacing clone would break it. The lambda captures nothing, which lets it convert
    // to a plain function pointer.
    p.clone = [](const Base& b) -> std::unique_ptr<Base> { return std::make_unique<T>(static_cast<const T&>(b)); };
    return p;
}

class AnimRegistry {
public:
    static AnimRegistry& Global();

    template <class T> void RegisterClip(std::string name) {
        static_assert(std::is_base_of_v<AnimationClip, T>);
        // Registering a name again replaces the earlier factory. No clip is constructed until the
        // factory runs.
        _clips[std::move(name)] = [] { return MakePrototype<AnimationClip>(std::make_unique<T>()); };
    }
    template <class T> void RegisterBehaviour(std::string name) {
        static_assert(std::is_base_of_v<StateMachineBehaviour, T>);
        _behaviours[std::move(name)] = [] { return MakePrototype<StateMachineBehaviour>(std::make_unique<T>()); };
    }

    // Empty prototypes when the name is not registered.
    Prototype<AnimationClip> CreateClip(std::string_view name) const;
    Prototype<StateMachineBehaviour> CreateBehaviour(std::string_view name) const;
    bool HasClip(std::string_view name) const { return _clips.find(name) != _clips.end(); }
    bool HasBehaviour(std::string_view name) const { return _behaviours.find(name) != _behaviours.end(); }

private:
    // The transparent comparison lets find take a string_view without building a std::string.
    std::map<std::string, std::function<Prototype<AnimationClip>()>, std::less<>> _clips;
    std::map<std::string, std::function<Prototype<StateMachineBehaviour>()>, std::less<>> _behaviours;
};

} // namespace engine
