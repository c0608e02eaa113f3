#pragma once
// Independent deep copies of plain data graphs (the level loader works on a
// copy of the level data taken from its configuration asset). Our records own
// their members by value, so a copy is already deep; asset references inside
// them point at shared, read-only assets and are meant to stay shared.
#include <type_traits>

namespace game {

struct ObjectExtensions {
    template <class T> static T DeepClone(const T& obj) {
        static_assert(std::is_copy_constructible_v<T>, "DeepClone needs a value type that owns its members");
        return T(obj);
    }
};

} // namespace game
