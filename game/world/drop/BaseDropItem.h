#pragma once
// An item a platform may carry. It sleeps inside its platform, hops onto the
// floor when the platform breaks and then flies into whichever collector touches
// it. All flights are three-point Catmull-Rom paths (start, a lifted midpoint,
// end) tagged with the item's node, so killing the node's tweens stops them.
#include <functional>
#include <vector>

#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "game/services/PooledComponent.h"
#include "game/common/EDropItemType.h"

namespace engine {
class Animator;
class Collider;
class PhysicsWorld;
class Material;
class MeshRenderer;
class Node;
class Rigidbody;
} // namespace engine

namespace game {

class GameDataModel;
class IInventoryCollector;
class PlatformsController;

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
    // Lying awake on the floor (or where it slept, with no floor below), counted
    // by the island's platforms controller.
    bool IsLying() const;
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

    // Leaves the island's lying items first.
    void Dispose() override;

    void Inject(engine::Resolver& r) override;
    void DescribeFields(engine::FieldVisitor& f) override;
    void OnDisable() override;
    void OnDestroy() override;

protected:
    // Kinematic, no gravity, trigger and solid colliders off, "Enabled" false:
    // the item is carried (or sleeps in its platform).
    void MakeCarried();
    // The item's solid colliders (its body's shape), found once.
    void SetSolidsEnabled(bool enabled);
    // Flies the path given in `space`'s local coordinates (world when null).
    void FlyPath(engine::Node* space, const engine::Vec3& target, float lift, float duration,
                 std::function<void()> onArrive);

    // Joins, or leaves, the current island's lying items.
    void StartLying();
    void StopLying();
    // Whether the item's body fits on the floor at `landing` (floor top at `floorY`).
    bool LandsClear(engine::PhysicsWorld& physics, const engine::Vec3& landing, float floorY);

    // The flight into a trunk or a hopper keeps its caller's completion here,
    // so the tween's own callable holds only `this` (no heap per pickup).
    void KeepOnArrive(std::function<void()> onArrive) { _onArrive = std::move(onArrive); }
    // Takes the kept completion out and runs it, once.
    void RunOnArrive();

    bool _isInCar = false;
    const engine::Material* _sleepMaterial = nullptr;
    bool _isSleeping = true;

private:
    GameDataModel* _gameModel = nullptr;
    engine::Handle<PlatformsController> _lyingOn;
    std::vector<engine::Collider*> _probeHits; // scratch of LandsClear
    std::vector<engine::Collider*> _solids;
    bool _solidsFound = false;
    std::function<void()> _onArrive;
};

} // namespace game
