/*
 * Ties the car's parts together around one shared data struct: tiers, trigger zones and platform
 * contacts write into it, the movement component turns stick input and that data into a target
 * height, rotation and velocity, and Update applies those targets to the rigidbody. Inject has to
 * run before VirtualAwake, which builds the movement component and then applies the saved tiers
 * through the config tables. Elevator and upgrade rides freeze steering first and leave it off
 * until ReturnMovement. Skins, trunk effects and the camera sit beside this path and do not affect
 * driving.
 */
#include "game/vehicle/car/DrillCarCharacter.h"

#include <algorithm>
#include <cmath>

#include "engine/content/AssetCatalogue.h"
#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "engine/render/Material.h"
#include "engine/render/MaterialProperty.h"
#include "engine/tween/TweenSystem.h"
#include "game/save/SaveSignals.h"
#include "game/world/WorldSignals.h"
#include "game/economy/GameConfig.h"
#include "game/save/IProgressionSaveModel.h"
#include "game/vehicle/boer/BaseBoerComponent.h"
#include "game/vehicle/input/IInputController.h"
#include "game/world/inventory/CarInventory.h"
#include "game/world/inventory/Trunk3DGrid.h"

namespace game {

using engine::Vec3;

namespace {

// Turns a tier into a list index, using the nearest end when the tier is out of range: with 3
// entries, tier 5 gives 2 and tier -1 gives 0. An empty list gives -1, which callers must check;
// it is handled apart because std::clamp is undefined when its upper bound is below its lower one.
int ClampIndex(int value, size_t count) {
    return count == 0 ? -1 : std::clamp(value, 0, static_cast<int>(count) - 1);
}

} // namespace

// Services fetched with TryResolve may be null, and the code that uses them here checks for that
// before each use.
void DrillCarCharacter::Inject(engine::Resolver& r) {
    BaseCharacter::Inject(r);
    inputController = r.TryResolve<IInputController>();
    progressionSaveModel = r.TryResolve<IProgressionSaveModel>();
    gameConfig = &r.Resolve<GameConfig>(); // tier tables: the car cannot be set up without them
    _catalogue = r.TryResolve<engine::AssetCatalogue>();
}

void DrillCarCharacter::DescribeFields(engine::FieldVisitor& f) {
    BaseCharacter::DescribeFields(f);
    f("overlapSize", overlapSize);
    f("overlapOffset", overlapOffset);
    f("seatTrigger", seatTrigger);
    f.Required("seatPosition", seatPosition);
    f("cameraFollow", cameraFollow);
    f("trunk", trunk);
    f.Required("trunkTrunk3DGrid", trunkTrunk3DGrid);
    f("downPosition", downPosition);
    f("velocityStopDuration", velocityStopDuration);
    f("accelerationRate", accelerationRate);
    f("corpusRoot", corpusRoot);
    f("guideArrow", guideArrow);
    f.Required("boerComponents", boerComponents);
    f.Required("wheelsData", wheelsData);
    f("bodyMaterial", _bodyMaterial);
    f("trunkFullFXObjects", trunkFullFXObjects);
    f.Required("carInventory", _carInventory);
}

void DrillCarCharacter::VirtualAwake() {
    // Remembered as the rest position that UpdateCameraFollow returns to when the stick is
    // released.
    if (cameraFollow) _bumperFollowPos = cameraFollow->LocalPosition();

    _movementComponentData.InputController = inputController;
    _movementComponentData.Rigidbody = rb;
    // Zero only until UpdateCarProgression below sets the real speed from the tier. The component
    // takes the struct by reference, so later changes to it are how tiers and contacts reach the
    // steering.
    _movementComponentData.Speed = 0;
    _movementComponentData.RotateSpeed = baseRotationSpeed;
    _movementComponentData.AccelerationRate = accelerationRate;
    _movementComponentData.VelocityStopDuration = velocityStopDuration;
    _movementComponentData.SpeedPercent = 1;
    movementComponent = std::make_unique<DrillCarMovementComponent>(_movementComponentData);

    if (signalBus) {
        _layerChanged = signalBus->Subscribe<PlatformLayerChangedSignal>(this, &DrillCarCharacter::ProcessPlatformLayerChanged);
        _progressionUpdated =
            signalBus->Subscribe<CarProgressionUpdatedSignal>(this, &DrillCarCharacter::ProcessCarProgressionUpdated);
        _skinUpdated = signalBus->Subscribe<CarSkinUpdateSignal>(this, &DrillCarCharacter::ProcessCarSkinUpdate);
    }

    // Without a save model, or with a level index outside the list, the default-constructed tiers
    // are applied, so the car still gets wheels, a drill and a capacity where those lists are
    // filled.
    CarProgressionData stored;
    if (progressionSaveModel) {
        const auto& levels = progressionSaveModel->LevelsProgressionData();
        const int32_t idx = progressionSaveModel->CurrentLevelIdx();
        if (idx >= 0 && static_cast<size_t>(idx) < levels.size()) stored = levels[static_cast<size_t>(idx)].CarData();
    }
    UpdateCarProgression(stored);

    BaseCharacter::VirtualAwake();
}

void DrillCarCharacter::VirtualDestroy() {
    // A camera tween may still be running and would go on moving a node that is being torn down
    // with the car.
    if (cameraFollow)
        if (engine::World* world = TryGetWorld()) engine::TweenSystem::Of(*world).KillTweensOf(cameraFollow);
    ForgetPlatforms();
    BaseCharacter::VirtualDestroy();
}

// ---- Play ---------------------------------------------------------------------

void DrillCarCharacter::StartPlay() {
    BaseCharacter::StartPlay();
    // Held from now on: at the height it stands at, not the default zero.
    if (movementComponent) movementComponent->KillMovement();
    SetActive(true);
    if (seatTrigger) seatTrigger->SetEnabled(false);
    if (guideArrow) guideArrow->SetActive(false);
}

// The flag is kept as well as passed on, because ChangeBoer hands it to whichever drill it
// switches to later.
void DrillCarCharacter::SetActive(bool active) {
    isActive = active;
    if (_currentRotatedBoerComponent) _currentRotatedBoerComponent->SetActive(active);
}

// Stops the car and switches steering off. While the component is disabled, ProcessHeld and
// ProcessTouchEnd return early, so a held or lifted finger can neither steer the car nor start a
// coast.
void DrillCarCharacter::FreezeMovement() {
    if (!movementComponent) return;
    movementComponent->KillMovement();
    movementComponent->SetEnabled(false);
    if (rb) rb->SetVelocity(Vec3{0, 0, 0});
    _movementComponentData.FreezeRigidbody(true);
}

void DrillCarCharacter::ReturnMovement() {
    if (!movementComponent) return;
    if (baseAnimationComponent) baseAnimationComponent->SetRunning(false);
    // Targets are re-based on the body before steering is enabled: a ride may have moved the car,
    // and Update would otherwise pull it towards the height it had when it was frozen.
    movementComponent->KillMovement();
    _movementComponentData.FreezeRigidbody(false);
    if (rb) rb->SetVelocity(Vec3{0, 0, 0});
    movementComponent->SetEnabled(true);
}

// Read by the movement component when a coast starts, and again during it to notice a car that
// slides into a zone.
void DrillCarCharacter::SetTriggerZone(bool value) { _movementComponentData.IsInTriggerZone = value; }

// Freezes the car, attaches it to the anchor and calls onComplete once it is in place: at once
// without an animation component, otherwise when the join animation calls back. The callback holds
// the anchor by reference, so the anchor must outlive the animation. Steering stays off
// afterwards; ExitElevator turns it back on.
void DrillCarCharacter::EnterElevator(engine::Node& anchor, std::function<void()> onComplete) {
    FreezeMovement();
    GetNode().SetParent(&anchor, true);
    if (!baseAnimationComponent) {
        if (rb) rb->MovePosition(anchor.Position());
        if (onComplete) onComplete();
        return;
    }
    baseAnimationComponent->SetRunning(false);
    baseAnimationComponent->PlayElevatorJoinAnimation(anchor, [this, &anchor, done = std::move(onComplete)] {
        if (rb) rb->MovePosition(anchor.Position());
        if (done) done();
    });
}

void DrillCarCharacter::ExitElevator(engine::Node* targetParent) {
    GetNode().SetParent(targetParent, true);
    ReturnMovement();
}

void DrillCarCharacter::EnterUpgrades(engine::Node& target) {
    FreezeMovement();
    // Shared by both paths below, so the body ends at the target's position and rotation with or
    // without an animation. It keeps a reference to the target, which must live until the
    // animation has called it.
    auto park = [this, &target] {
        if (!rb) return;
        rb->MovePosition(target.Position());
        rb->MoveRotation(target.Rotation());
    };
    if (!baseAnimationComponent) {
        park();
        return;
    }
    baseAnimationComponent->SetRunning(false);
    baseAnimationComponent->PlayUpgradesEnterAnimation(target, park);
}

// Compares heights only, measured from downPosition when it is set and from the car's own node
// otherwise. The limit is inclusive: heights 2.0 and 2.5 match at a threshold of 0.5.
bool DrillCarCharacter::CheckSameYPosition(const Vec3& otherPosition, float threshold) const {
    const float y = downPosition ? downPosition->Position().y : GetNode().Position().y;
    return std::abs(y - otherPosition.y) <= threshold;
}

void DrillCarCharacter::Teleport(const Vec3& newPosition) { GetNode().SetPosition(newPosition); }

// Sets the pose on both the node and the body, then clears linear and angular velocity so that no
// earlier motion carries the car away from it.
void DrillCarCharacter::PutBack(const Vec3& position, const engine::Quat& rotation) {
    GetNode().SetPose(position, rotation);
    if (rb) {
        rb->MovePosition(position);
        rb->MoveRotation(rotation);
        rb->SetVelocity(Vec3{0, 0, 0});
        rb->SetAngularVelocity(Vec3{0, 0, 0});
    }
    // Targets re-based on the new pose, so the car is held where it now stands.
    if (movementComponent) movementComponent->KillMovement();
}

// ---- Tiers --------------------------------------------------------------------

void DrillCarCharacter::UpdateCarProgression(const CarProgressionData& data) {
    ChangeSpeed(data.SpeedTier);
    ChangeBoer(data.PowerTier);
    ChangeCapacity(data.CapacityTier);
}

void DrillCarCharacter::ProcessCarProgressionUpdated(const CarProgressionUpdatedSignal& signal) {
    UpdateCarProgression(signal.ProgressionData);
}

void DrillCarCharacter::ChangeSpeed(int tier) {
    // The speed table gets the raw tier, while the wheel list below uses a clamped index: with 3
    // wheel sets, tier 5 still asks the table for tier 5 but shows the last set.
    _movementComponentData.Speed = baseSpeed * gameConfig->CarTiers().GetSpeedBy(tier).RealVal;
    // The old set is hidden before the new one is shown, so when the tier maps to the same set it
    // ends up visible.
    if (_currentWheels) _currentWheels->SetActive(false);
    const int i = ClampIndex(tier, wheelsData.size());
    if (i < 0) return;
    const WheelsData& set = wheelsData[static_cast<size_t>(i)];
    if (corpusRoot) corpusRoot->SetLocalPosition(set.bodyPosition);
    _currentWheels = set.wheels;
    if (_currentWheels) _currentWheels->SetActive(true);
}

void DrillCarCharacter::ChangeBoer(int tier) {
    // Kept unclamped, because platform contacts compare it with the platform's tier to work out
    // the slowdown.
    _powerTier = tier;
    if (_currentRotatedBoerComponent) {
        _currentRotatedBoerComponent->SetActive(false);
        _currentRotatedBoerComponent->GetNode().SetActive(false);
    }
    const int i = ClampIndex(tier, boerComponents.size());
    _currentRotatedBoerComponent = i < 0 ? nullptr : boerComponents[static_cast<size_t>(i)];
    if (!_currentRotatedBoerComponent) return;
    _currentRotatedBoerComponent->GetNode().SetActive(true);
    // The new drill takes over the car's current state, so a tier gained during play leaves it
    // running, and one applied before StartPlay waits for SetActive.
    _currentRotatedBoerComponent->SetActive(IsActive());
}

void DrillCarCharacter::ChangeCapacity(int tier) {
    // Kept so that UpdateTrunkFullEffects can choose the effect that belongs to this tier.
    _capacityTier = tier;
    const float real = gameConfig->CarTiers().GetCapacityBy(tier).RealVal;
    // A capacity is a count of items: never negative, and a broken value holds nothing.
    const int capacity = std::isfinite(real) && real > 0 ? static_cast<int>(std::floor(real)) : 0;
    if (_carInventory) _carInventory->SetCapacity(capacity);
}

void DrillCarCharacter::ProcessCarSkinUpdate(const CarSkinUpdateSignal& signal) {
    const SkinData& skin = signal.Data;
    // The signal carries skins for other objects and of other types too; only car colours are
    // handled here.
    if (skin.ForObjectType() != ESkinFor::Car || skin.Type() != ESkinType::Color) return;
    // The body material is shared on purpose: one change recolours every body part.
    auto* body = const_cast<engine::Material*>(_bodyMaterial.get());
    if (!body) {
        engine::Log::Warning("DrillCarCharacter: no body material to apply the skin '" + skin.Name() + "' to");
        return;
    }
    // A reference material takes precedence: when the skin names one, its colour list is not read,
    // even if the lookup fails.
    if (skin.HasRefMaterial()) {
        const engine::Material* ref = _catalogue ? _catalogue->TryGet<engine::Material>(skin.RefMaterial()) : nullptr;
        if (!ref) {
            engine::Log::Error("DrillCarCharacter: skin '" + skin.Name() + "' names the material '" +
                               skin.RefMaterial() + "', which is not in the content");
            return;
        }
        // Properties are copied into the existing material instead of swapping it, so the parts
        // that share it keep their reference.
        body->CopyPropertiesFrom(*ref);
        return;
    }
    for (const SkinColorData& c : skin.Colors()) body->SetColor(engine::MaterialProperty::Id(c.Name()), c.ToColor());
}

// ---- Every frame ------------------------------------------------------------------

void DrillCarCharacter::Update() {
    UpdateTrunkFullEffects();
    if (rb && movementComponent) {
        if (movementComponent->Enabled()) {
            // Left alone the car is held at its magnet height too: the ground it
            // shows standing on (the cutting's surface) may lie above the solid
            // one, and under gravity it would slide back down the slope.
            movementComponent->HoldOnGround();
            // Only the height is taken from the movement component; x and z stay as the body has
            // them and change through the velocity set below.
            const Vec3 p = rb->Position();
            rb->MovePosition(Vec3{p.x, movementComponent->TargetYPosition(), p.z});
            // Standing, the magnet alone holds the car: gravity would only pull
            // it a little way down each step to be lifted back, and keep it
            // awake for ever. Without it a car at rest sleeps until the magnet
            // or a push moves it (a move wakes it, so it still follows a floor
            // that goes). Driving, gravity keeps pressing it on the ground.
            rb->SetUseGravity(movementComponent->IsMoving());
            if (movementComponent->IsMoving()) {
                rb->MoveRotation(movementComponent->TargetRotation());
                rb->SetVelocity(movementComponent->Velocity());
            } else {
                rb->SetVelocity(Vec3{0, 0, 0});
            }
        } else {
            // Steering is off: gravity is turned back on, since the branch above may have cleared
            // it while the car stood still.
            rb->SetUseGravity(true);
            rb->SetVelocity(Vec3{0, 0, 0});
        }
    }
    UpdateCameraFollow();
}

// Goes through the whole list, so effects of an earlier tier are hidden when the capacity tier
// changes. With 3 effects, tier 4 shows the last one. SetActive is called only when the state
// differs.
void DrillCarCharacter::UpdateTrunkFullEffects() {
    const bool full = _carInventory && _carInventory->IsFull();
    const int shown = ClampIndex(_capacityTier, trunkFullFXObjects.size());
    for (size_t i = 0; i < trunkFullFXObjects.size(); ++i) {
        engine::Node* fx = trunkFullFXObjects[i];
        const bool show = full && static_cast<int>(i) == shown;
        if (fx && fx->ActiveSelf() != show) fx->SetActive(show);
    }
}

// Starts a tween only when the stick crosses the dead zone, not on each frame it is held.
// Deflected, the camera node moves to the car's centre line at its usual height; released, it
// returns to its rest position.
void DrillCarCharacter::UpdateCameraFollow() {
    if (!cameraFollow || !inputController) return;
    const engine::Vec2 d = inputController->Direction2D();
    const bool deflected = glm::dot(d, d) >= kMoveDeadZoneSqr;
    if (deflected == _camInCenter) return;
    auto& tweens = engine::TweenSystem::Of(GetWorld());
    // The previous move may still be running, and two tweens would fight over the same node.
    tweens.KillTweensOf(cameraFollow);
    const Vec3 target = deflected ? Vec3{0, _bumperFollowPos.y, 0} : _bumperFollowPos;
    tweens.MoveLocal(*cameraFollow, target, velocityStopDuration).SetFixedUpdate();
    _camInCenter = deflected;
}

// ---- IInventoryCollector ----------------------------------------------------------

Vec3 DrillCarCharacter::GetFreeTrunkPosition() {
    if (!trunkTrunk3DGrid) return GetNode().Position();
    // The number of items held serves as the slot index, so with 3 items the grid is asked for
    // position 3.
    return trunkTrunk3DGrid->GetTargetPosition(_carInventory ? _carInventory->Count() : 0);
}

// Needs _carInventory to be set, since a reference cannot stand for a missing inventory.
AInventory& DrillCarCharacter::GetInventory() { return *_carInventory; }

engine::Node& DrillCarCharacter::GetTrunkTransform() {
    return trunkTrunk3DGrid ? trunkTrunk3DGrid->GetNode() : GetNode();
}

engine::Node& DrillCarCharacter::GetSeatTransform() { return seatPosition ? *seatPosition : GetNode(); }

} // namespace game
