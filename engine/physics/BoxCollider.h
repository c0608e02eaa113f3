#pragma once
#include "engine/physics/Collider.h"

namespace engine {

// An oriented box; `size` is the full edge length in the node's local space.
class BoxCollider : public Collider {
public:
    EColliderShape Shape() const override { return EColliderShape::Box; }
    const Vec3& Size() const { return _size; }
    void SetSize(const Vec3& size);
    void DescribeFields(FieldVisitor& f) override;

private:
    Vec3 _size{1, 1, 1};
};

} // namespace engine
