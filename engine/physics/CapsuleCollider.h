#pragma once
#include "engine/physics/Collider.h"

namespace engine {

// A capsule along one local axis; `height` is the full length, caps included
// (a height below twice the radius makes it a sphere).
class CapsuleCollider : public Collider {
public:
    EColliderShape Shape() const override { return EColliderShape::Capsule; }
    float Radius() const { return _radius; }
    float Height() const { return _height; }
    ECapsuleDirection Direction() const { return _direction; }
    void SetRadius(float radius);
    void SetHeight(float height);
    void SetDirection(ECapsuleDirection direction);
    void DescribeFields(FieldVisitor& f) override;

private:
    float _radius = 0.5f;
    float _height = 2.0f;
    ECapsuleDirection _direction = ECapsuleDirection::Y;
};

} // namespace engine
