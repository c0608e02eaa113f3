#pragma once
#include "engine/physics/Collider.h"

namespace engine {

// A sphere; a non-uniform node scale uses its largest axis.
class SphereCollider : public Collider {
public:
    EColliderShape Shape() const override { return EColliderShape::Sphere; }
    float Radius() const { return _radius; }
    void SetRadius(float radius);
    void DescribeFields(FieldVisitor& f) override;

private:
    float _radius = 0.5f;
};

} // namespace engine
