#pragma once
// An object with a vector attached, e.g. a wheel node and its axis.
#include "engine/content/FieldVisitor.h"
#include "engine/core/Math.h"

namespace engine {
class Node;
}

namespace game {

struct ObjectVector3 {
    engine::Node* Object = nullptr;
    engine::Vec3 Vector3Val{0, 0, 0};

    void DescribeFields(engine::FieldVisitor& f) {
        f("Object", Object);
        f("Vector3Val", Vector3Val);
    }
};

} // namespace game
