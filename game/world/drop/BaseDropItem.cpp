#include "game/world/drop/BaseDropItem.h"

#include "engine/anim/Animator.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/World.h"
#include "game/world/WorldTweens.h"

namespace game {

namespace {
constexpr engine::LayerMask kFloorLayerMask = engine::LayerBit(8); // the hop lands on physics layer 8 only
constexpr float kFloorProbeLength = 10.0f;
constexpr float kLandingScatter = 0.75f;
} // namespace

const int BaseDropItem::EnabledKey = engine::Animator::StringToHash("Enabled");

void BaseDropItem::SetIsSleeping(bool value) {
    _isSleeping = value;
    if (normalStateVisualObject) normalStateVisualObject->GetNode().SetActive(!value);
    if (sleepStateVisualObject) sleepStateVisualObject->GetNode().SetActive(value);
}

void BaseDropItem::Init() {
    SetIsSleeping(true);
    KillAllTweens();
    _isInCar = false;
    MakeCarried();
}

void BaseDropItem::MakeCarried() {
    if (trigger) trigger->SetEnabled(false);
    if (rigidbody) {
        rigidbody->SetIsKinematic(true);
        rigidbody->SetUseGravity(false);
    }
    if (animator) animator->SetBool(EnabledKey, false);
}

void BaseDropItem::UpdateSleepMaterial(const engine::Material* sleepMaterial) {
    _sleepMaterial = sleepMaterial;
    if (sleepMaterial && sleepStateVisualObject) sleepStateVisualObject->SetSharedMaterial(sleepMaterial);
}

void BaseDropItem::SetDropItemNormalMaterial(const engine::Material* material) {
    if (material && normalStateVisualObject) normalStateVisualObject->SetSharedMaterial(material);
}

void BaseDropItem::KillAllTweens() {
    if (engine::World* world = TryGetWorld()) world_tweens::KillTweensOf(*world, GetNode());
}

void BaseDropItem::OnDisable() { KillAllTweens(); }

void BaseDropItem::ProcessTriggerInventoryCollector(IInventoryCollector&) {}

void BaseDropItem::FlyPath(engine::Node* space, const engine::Vec3& target, float lift, float duration,
                           std::function<void()> onArrive) {
    engine::Node& node = GetNode();
    const engine::Vec3 start = space ? node.LocalPosition() : node.Position();
    const engine::Vec3 mid{(target.x + start.x) * 0.5f, start.y + lift, (target.z + start.z) * 0.5f};
    world_tweens::Path(GetWorld(), node, mid, target, duration, space != nullptr, std::move(onArrive));
}

void BaseDropItem::DropOnGround() {
    if (_isInCar) return;
    SetIsSleeping(false);
    if (trigger) trigger->SetEnabled(true); // collectable from now on, also in flight
    KillAllTweens();

    engine::World& world = GetWorld();
    engine::PhysicsWorld* physics = world.FindSystem<engine::PhysicsWorld>();
    const engine::Vec3 origin = GetNode().Position() + engine::Vec3{0, 1, 0};
    const std::optional<engine::RaycastHit> floor =
        physics ? physics->Raycast(origin, {0, -1, 0}, kFloorProbeLength, kFloorLayerMask, false) : std::nullopt;
    if (!floor) return; // no floor: stays where it is, awake and collectable
    const engine::RaycastHit& hit = *floor;

    const engine::Vec2 u = world.GetRandom().InsideUnitCircle();
    const engine::Vec3 landing{hit.point.x + kLandingScatter * u.x, hit.point.y, hit.point.z + kLandingScatter * u.y};
    FlyPath(nullptr, landing, moveUpWhenDrop, dropDuration, [this] {
        KillAllTweens();
        if (rigidbody) {
            rigidbody->SetIsKinematic(false);
            rigidbody->SetUseGravity(true);
        }
        if (trigger) trigger->SetEnabled(true);
        if (animator) animator->SetBool(EnabledKey, true);
    });
}

void BaseDropItem::DropToTrunk(engine::Node& carTransform, const engine::Vec3& targetPosition,
                               std::function<void()> onComplete) {
    if (_isInCar) return;
    KillAllTweens();
    _isInCar = true;
    MakeCarried();
    GetNode().SetParent(&carTransform, true);
    // Local to the collector, converted once: the item follows it while it moves.
    const engine::Vec3 target = carTransform.InverseTransformPoint(targetPosition);
    FlyPath(&carTransform, target, moveUpWhenPickup, pickupDuration, [this, done = std::move(onComplete)] {
        if (done) done();
        KillAllTweens();
    });
}

void BaseDropItem::DescribeFields(engine::FieldVisitor& f) {
    f("itemType", type); // "type" names the component in content files
    f("trigger", trigger);
    f("rigidbody", rigidbody);
    f("animator", animator);
    f("normalStateVisualObject", normalStateVisualObject);
    f("sleepStateVisualObject", sleepStateVisualObject);
    f("moveUpWhenDrop", moveUpWhenDrop);
    f("moveUpWhenDropToFactory", moveUpWhenDropToFactory);
    f("moveUpWhenPickup", moveUpWhenPickup);
    f("pickupDuration", pickupDuration);
    f("dropDuration", dropDuration);
    f("dropToFactoryDuration", dropToFactoryDuration);
}

} // namespace game
