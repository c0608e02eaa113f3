/*
 * Takes the figure from walking to seated. VirtualAwake fills the movement record and builds the
 * movement; a trigger contact or a direct call reaches Board, which takes the body away from input
 * and physics and starts the jump; the end of the jump reaches ProcessSeated, which raises the
 * event. The flags _boarding and _seated are never reset, so neither stage runs twice.
 */
#include "game/vehicle/stickman/StickmanPlayerCharacter.h"

#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "game/save/SaveSignals.h"
#include "game/vehicle/car/DrillCarCharacter.h"
#include "game/vehicle/input/IInputController.h"

namespace game {

void StickmanPlayerCharacter::Inject(engine::Resolver& r) {
    BaseCharacter::Inject(r);
    InputController = r.TryResolve<IInputController>();
}

void StickmanPlayerCharacter::DescribeFields(engine::FieldVisitor& f) {
    BaseCharacter::DescribeFields(f);
    f("collider", collider);
    f("skins", _skins);
}

void StickmanPlayerCharacter::VirtualAwake() {
    if (!rb) engine::Log::Error("StickmanPlayerCharacter: 'rb' is not set on " + GetNode().Path());
    if (!collider) engine::Log::Error("StickmanPlayerCharacter: 'collider' is not set on " + GetNode().Path());
    // The record is filled before the movement is built because the movement's constructor
    // subscribes to input at once; with a null controller at that moment it would never hear the
    // stick.
    _movementData.InputController = InputController;
    _movementData.Rigidbody = rb;
    _movementData.Speed = baseSpeed;
    _movementData.RotateSpeed = baseRotationSpeed;
    _movementData.SpeedPercent = 1;
    movementComponent =
        std::make_unique<BasePlayerMovementComponent<BasePlayerMovementComponentData>>(_movementData);
    // Has to follow the creation above: the base connects the running animation only to a movement
    // that already exists.
    BaseCharacter::VirtualAwake();
    if (signalBus)
        _skinUpdated = signalBus->Subscribe<PlayerSkinUpdateSignal>(this, &StickmanPlayerCharacter::ProcessPlayerSkinUpdate);
}

void StickmanPlayerCharacter::VirtualDestroy() {
    BaseCharacter::VirtualDestroy();
    _skinUpdated.Disconnect();
}

// Any trigger of the car counts; in play that is its seat trigger, which the
// car switches off once it is started, so a figure can board only a waiting car.
void StickmanPlayerCharacter::OnTriggerEnter(engine::Collider& other) {
    if (DrillCarCharacter* car = other.GetNode().GetComponentInParent<DrillCarCharacter>()) Board(*car);
}

void StickmanPlayerCharacter::Board(DrillCarCharacter& car) {
    if (_boarding) return;
    _boarding = true;
    // A disabled movement ignores held input and touch end, so the stick cannot set a velocity
    // during the jump.
    if (movementComponent) movementComponent->SetEnabled(false);
    if (collider) collider->SetEnabled(false);
    if (rb) {
        rb->SetVelocity(engine::Vec3{0, 0, 0});
        rb->SetUseGravity(false);
        rb->SetIsKinematic(true);
    }
    engine::Node* seat = car.SeatPosition() ? car.SeatPosition() : &car.GetNode();
    GetNode().SetParent(seat, true);
    // With nothing to animate, the figure is placed in the seat and OnSeatInCar is raised before
    // Board returns.
    if (!baseAnimationComponent) {
        GetNode().SetPose(seat->Position(), seat->Rotation());
        ProcessSeated();
        return;
    }
    // Disabling the movement raises no state change, so the running animation has to be stopped
    // here.
    baseAnimationComponent->SetRunning(false);
    baseAnimationComponent->PlaySeatInCar(*seat, [this] { ProcessSeated(); });
}

void StickmanPlayerCharacter::ProcessSeated() {
    if (_seated) return;
    _seated = true;
    OnSeatInCar.Invoke();
}

void StickmanPlayerCharacter::ProcessPlayerSkinUpdate(const PlayerSkinUpdateSignal& signal) {
    for (engine::Node* skin : _skins)
        if (skin) skin->SetActive(false);
    const SkinData& data = signal.Data;
    if (data.ForObjectType() != ESkinFor::Player || data.Type() != ESkinType::Model) return;
    // The first model whose node name equals the skin's name is shown; a later duplicate stays
    // hidden.
    for (engine::Node* skin : _skins) {
        if (skin && skin->Name() == data.Name()) {
            skin->SetActive(true);
            return;
        }
    }
}

} // namespace game
