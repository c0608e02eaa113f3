#include "game/world/drop/BaseDropItem.h"

#include <cmath>

#include "engine/anim/Animator.h"
#include "engine/di/Resolver.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/World.h"
#include "game/world/CurrentLevel.h"
#include "game/world/PlatformsController.h"
#include "game/world/WorldTweens.h"

namespace game {

namespace {
constexpr engine::LayerMask kFloorLayerMask = engine::LayerBit(8); // the hop lands on physics layer 8 only
constexpr float kFloorProbeLength = 10.0f;
constexpr float kLandingScatter = 0.75f;
constexpr float kLandingStep = 0.05f; // a scattered landing this far off the floor's height is not on that floor
constexpr float kBodyReach = 0.25f;   // the items' bodies: spheres of radius 0.2, with room to spare
} // namespace

const int BaseDropItem::EnabledKey = engine::Animator::StringToHash("Enabled");

void BaseDropItem::SetIsSleeping(bool value) {
    _isSleeping = value;
    if (normalStateVisualObject) normalStateVisualObject->GetNode().SetActive(!value);
    if (sleepStateVisualObject) sleepStateVisualObject->GetNode().SetActive(value);
}

void BaseDropItem::Inject(engine::Resolver& r) {
    PooledComponent::Inject(r);
    _gameModel = r.TryResolve<GameDataModel>();
}

void BaseDropItem::Init() {
    StopLying();
    SetIsSleeping(true);
    KillAllTweens();
    _onArrive = nullptr;
    _isInCar = false;
    MakeCarried();
}

void BaseDropItem::SetSolidsEnabled(bool enabled) {
    if (!_solidsFound) {
        _solidsFound = true;
        for (engine::Collider* c : GetNode().GetComponentsInChildren<engine::Collider>())
            if (c != trigger && !c->IsTrigger()) _solids.push_back(c);
    }
    for (engine::Collider* c : _solids) c->SetEnabled(enabled);
}

void BaseDropItem::MakeCarried() {
    if (trigger) trigger->SetEnabled(false);
    // Only an item lying on the floor has anything to touch: inside its
    // platform, in flight or in a trunk its body would only be moved about.
    SetSolidsEnabled(false);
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

void BaseDropItem::OnDestroy() {
    StopLying();
    PooledComponent::OnDestroy();
}

void BaseDropItem::Dispose() {
    StopLying();
    PooledComponent::Dispose();
}

bool BaseDropItem::IsLying() const { return _lyingOn.Get() != nullptr; }

void BaseDropItem::StartLying() {
    if (IsLying()) return;
    PlatformsController* island = CurrentLevelPlatforms(_gameModel);
    if (!island) return;
    _lyingOn = engine::HandleOf(*island);
    island->Lying().Add(*this); // may hand an older item's worth to this one
}

void BaseDropItem::StopLying() {
    PlatformsController* island = _lyingOn.Get();
    _lyingOn = {};
    if (island) island->Lying().Remove(*this);
}

void BaseDropItem::ProcessTriggerInventoryCollector(IInventoryCollector&) {}

void BaseDropItem::FlyPath(engine::Node* space, const engine::Vec3& target, float lift, float duration,
                           std::function<void()> onArrive) {
    engine::Node& node = GetNode();
    const engine::Vec3 start = space ? node.LocalPosition() : node.Position();
    const engine::Vec3 mid{(target.x + start.x) * 0.5f, start.y + lift, (target.z + start.z) * 0.5f};
    world_tweens::Path(GetWorld(), node, mid, target, duration, space != nullptr, std::move(onArrive));
}

// Scattered over the floor's edge or into the pit's side, an item would slide
// off or be pushed out through the wall, and fall out of the island for good:
// a landing counts only on that same floor with room for the item's body.
bool BaseDropItem::LandsClear(engine::PhysicsWorld& physics, const engine::Vec3& landing, float floorY) {
    // The floor under the body's middle and under each side of it: an item
    // resting half over an edge slides off.
    const engine::Vec2 feet[] = {{0, 0}, {kBodyReach, 0}, {-kBodyReach, 0}, {0, kBodyReach}, {0, -kBodyReach}};
    for (const engine::Vec2& d : feet) {
        const std::optional<engine::RaycastHit> under = physics.Raycast(
            {landing.x + d.x, floorY + 1.0f, landing.z + d.y}, {0, -1, 0}, kFloorProbeLength, kFloorLayerMask, false);
        if (!under || std::abs(under->point.y - floorY) > kLandingStep) return false;
    }
    const engine::Vec3 body{landing.x, floorY + kBodyReach + kLandingStep, landing.z};
    physics.OverlapBox(body, engine::Vec3{kBodyReach}, engine::Quat{1, 0, 0, 0}, kFloorLayerMask, _probeHits);
    for (const engine::Collider* c : _probeHits)
        if (!c->IsTrigger()) return false;
    return true;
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
    if (!floor) { // no floor: stays where it is, awake and collectable
        StartLying();
        return;
    }
    const engine::RaycastHit& hit = *floor;

    const engine::Vec2 u = world.GetRandom().InsideUnitCircle();
    engine::Vec3 landing{hit.point.x + kLandingScatter * u.x, hit.point.y, hit.point.z + kLandingScatter * u.y};
    // Not clear there: the spot straight below, or else the middle of the floor
    // block below (an item sleeps anywhere in its platform, up to the pit's side).
    if (!LandsClear(*physics, landing, hit.point.y)) {
        landing = hit.point;
        if (hit.collider && !LandsClear(*physics, landing, hit.point.y)) {
            const engine::Vec3 block = hit.collider->GetNode().Position();
            if (LandsClear(*physics, {block.x, hit.point.y, block.z}, hit.point.y)) landing = {block.x, hit.point.y, block.z};
        }
    }
    FlyPath(nullptr, landing, moveUpWhenDrop, dropDuration, [this] {
        KillAllTweens();
        SetSolidsEnabled(true);
        if (rigidbody) {
            rigidbody->SetIsKinematic(false);
            rigidbody->SetUseGravity(true);
        }
        if (trigger) trigger->SetEnabled(true);
        if (animator) animator->SetBool(EnabledKey, true);
        StartLying();
    });
}

void BaseDropItem::DropToTrunk(engine::Node& carTransform, const engine::Vec3& targetPosition,
                               std::function<void()> onComplete) {
    if (_isInCar) return;
    KillAllTweens();
    StopLying();
    _isInCar = true;
    MakeCarried();
    GetNode().SetParent(&carTransform, true);
    // Local to the collector, converted once: the item follows it while it moves.
    const engine::Vec3 target = carTransform.InverseTransformPoint(targetPosition);
    KeepOnArrive(std::move(onComplete));
    FlyPath(&carTransform, target, moveUpWhenPickup, pickupDuration, [this] {
        RunOnArrive();
        KillAllTweens();
    });
}

void BaseDropItem::RunOnArrive() {
    // Moved out first: the completion may start the item's next flight.
    std::function<void()> done = std::move(_onArrive);
    _onArrive = nullptr;
    if (done) done();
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
