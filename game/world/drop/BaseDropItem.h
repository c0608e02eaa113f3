#pragma once
// An item a platform may carry. It sleeps inside its platform, hops onto the
// floor when the platform breaks and then flies into whichever collector touches
// it. All flights are three-point Catmull-Rom paths (start, a lifted midpoint,
// end) tagged with the item's node, so killing the node's tweens stops them.
#include <functional>

#include "engine/core/Math.h"
#include "game/services/PooledComponent.h"
#include "game/common/EDropItemType.h"

namespace engine {
class Animator;
class Collider;
class Material;
class MeshRenderer;
class Node;
class Rigidbody;
} // namespace engine

namespace game {

class IInventoryCollector;

class BaseDropItem : public PooledComponent {
public:
    EDropItemType type = EDropItemType::Default;
    engine::Collider* trigger = nullptr;
    engine::Rigidbody* rigidbody = nullptr;
    engine::Animator* animator = nullptr; // bool "Enabled": lying awake on the floor
    engine::MeshRenderer* normalStateVisualObject = nullptr;
    engine::MeshRenderer* sleepStateVisualObject = nullptr;
    float moveUpWhenDrop = 1.0f;
    float moveUpWhenDropToFactory = 2.0f;
    float moveUpWhenPickup = 1.5f;
    float pickupDuration = 0.45f;
    float dropDuration = 0.5f;
    float dropToFactoryDuration = 0.6f;

    // Animator id of the bool parameter "Enabled".
    static const int EnabledKey;

    EDropItemType GetItemType() const { return type; }
    bool IsSleeping() const { return _isSleeping; }
    void SetIsSleeping(bool value);
    bool IsInCar() const { return _isInCar; }
    const engine::Material* SleepMaterial() const { return _sleepMaterial; }

    // Back to the sleeping state inside a platform.
    void Init();
    void UpdateSleepMaterial(const engine::Material* sleepMaterial);
    void SetDropItemNormalMaterial(const engine::Material* material);

    virtual void KillAllTweens();
    virtual void ProcessTriggerInventoryCollector(IInventoryCollector& collector);
    virtual void DropToTrunk(engine::Node& carTransform, const engine::Vec3& targetPosition,
                             std::function<void()> onComplete);
    virtual void DropOnGround();

    void DescribeFields(engine::FieldVisitor& f) override;
    void OnDisable() override;

protected:
    // Kinematic, no gravity, trigger off, "Enabled" false: the item is carried.
    void MakeCarried();
    // Flies the path given in `space`'s local coordinates (world when null).
    void FlyPath(engine::Node* space, const engine::Vec3& target, float lift, float duration,
                 std::function<void()> onArrive);

    bool _isInCar = false;
    const engine::Material* _sleepMaterial = nullptr;
    bool _isSleeping = true;
};

} // namespace game
