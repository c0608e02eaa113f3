/*
 * Moves a platform between an upper stop and a lower stop that follows the layer being dug, and
 * carries the car between the two. While no ride occupies the platform, each physics step snaps it
 * to the stop that suits the car's height. Ride boards the car, then tweens the platform and lets
 * the car off on arrival. _isRiding is set at boarding and outlasts the tween until the car is off
 * the deck, which keeps the snapping from pulling the platform out from under it.
 */
#include "game/world/elevator/Elevator.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/di/Resolver.h"
#include "engine/physics/Collider.h"
#include "engine/signals/SignalBus.h"
#include "engine/tween/TweenSystem.h"
#include "game/core/GameDataModel.h"
#include "game/core/ILevelController.h"
#include "game/world/WorldSignals.h"
#include "game/vehicle/car/DrillCarCharacter.h"
#include "game/world/scenery/ObjectByLayerMover.h"

namespace game {

void Elevator::Inject(engine::Resolver& r) {
    _gameDataModel = r.TryResolve<GameDataModel>();
    _signalBus = r.TryResolve<engine::SignalBus>();
}

void Elevator::DescribeFields(engine::FieldVisitor& f) {
    BaseVisualLayerListener::DescribeFields(f);
    f("rideSpeed", rideSpeed);
    f("changesCamera", changesCamera);
    f("sceneRoot", sceneRoot);
    f("passengerPosition", passengerPosition);
    f("platform", platform);
    f("layerAnchor", layerAnchor);
    f("upAnchor", upAnchor);
    f("upCollider", upCollider);
    f("objectByLayerMover", objectByLayerMover);
    f("visualRootObject", visualRootObject);
    f("cylinder", cylinder);
    f("initUseLayerOffset", initUseLayerOffset);
}

// A reference that is not set is only logged. The elevator keeps running, and the methods below
// test for null before they use these parts.
void Elevator::Awake() {
    auto check = [this](const void* value, const char* field) {
        if (!value) engine::Log::Error(std::string("Elevator: '") + field + "' is not set on " + GetNode().Path());
    };
    check(platform, "platform");
    check(passengerPosition, "passengerPosition");
    check(layerAnchor, "layerAnchor");
    check(upAnchor, "upAnchor");
    check(objectByLayerMover, "objectByLayerMover");
    if (_signalBus) _startDigging = _signalBus->Subscribe<StartDiggingPlatformLayerSignal>(this, &Elevator::ProcessStartDigging);
}

void Elevator::OnDestroy() {
    if (platform)
        if (engine::World* world = TryGetWorld()) engine::TweenSystem::Of(*world).KillTweensOf(platform);
}

void Elevator::Start() {
    if (platform) platform->SetLocalPosition(engine::Vec3{0, 0, 0});
    SetElevatorUp(true);
    _isRiding = false;
}

// ---- Layers ---------------------------------------------------------------------

void Elevator::Init(int32_t startLayerIdx, int32_t maxLayerIdx) {
    // The base class and the mover get the same shifted start: layer 2 with an offset of 1 starts
    // both at 3.
    BaseVisualLayerListener::Init(startLayerIdx + initUseLayerOffset, maxLayerIdx);
    if (objectByLayerMover) objectByLayerMover->Init(startLayerIdx + initUseLayerOffset, maxLayerIdx);
}

// The elevator follows the start of digging instead.
void Elevator::LayerChanged(int32_t) {}

void Elevator::UpdateEnableBy(bool enabled, bool fromLayerChanged) {
    BaseVisualLayerListener::UpdateEnableBy(enabled, fromLayerChanged);
    if (visualRootObject) visualRootObject->SetActive(enabled);
}

// Materials follow the layer below the one being dug; the lower stop goes down
// to the layer being dug, and a platform waiting there goes with it.
void Elevator::ProcessStartDigging(const StartDiggingPlatformLayerSignal& signal) {
    // std::clamp needs a lower bound no greater than the upper one, hence the raise of a negative
    // maximum to 0. With a maximum of 5, layer 7 becomes 5: the mover is given 5 and the materials
    // 6.
    const int32_t layer = std::clamp(signal.LayerIdx, 0, std::max(maxLayerListenIdx, 0));
    // Calls the base version by name, because this class's own LayerChanged is empty.
    BaseVisualLayerListener::LayerChanged(layer + 1);
    if (objectByLayerMover) objectByLayerMover->LayerChanged(layer);
    if (!IsElevatorUp()) TeleportDown();
}

// ---- Waiting --------------------------------------------------------------------

engine::Node* Elevator::CarNode() const {
    ILevelController* level = _gameDataModel ? _gameDataModel->CurrentLevelController() : nullptr;
    DrillCarCharacter* car = level ? level->DrillCar() : nullptr;
    return car ? &car->GetNode() : nullptr;
}

bool Elevator::IsCarOnDeck() const {
    const engine::Node* car = CarNode();
    if (!car || !platform) return false;
    const engine::Vec3 c = car->Position(), p = platform->Position();
    // A box around the platform's origin, not a circle: x and z are compared separately, and the
    // height limit keeps a car far above or below the deck from counting as on it.
    return std::abs(c.x - p.x) < kOffDeck && std::abs(c.z - p.z) < kOffDeck && std::abs(c.y - p.y) < 1.0f;
}

void Elevator::OnCarExit() {
    // The ride has ended but the car still stands on the deck, so the lost contact is no real
    // exit. FixedUpdate clears the flag once the car has moved off.
    if (_isRiding && !_ride.IsActive() && IsCarOnDeck()) return;
    // Boarding or riding: the car is the deck's passenger whatever the contacts say.
    if (const engine::Node* node = CarNode(); node && node->Parent() == passengerPosition) return;
    _isRiding = false;
}

void Elevator::FixedUpdate() {
    // Occupied after a ride until the car is off the deck, whatever the trigger reported.
    if (_isRiding && !_ride.IsActive() && CarNode() && !IsCarOnDeck() &&
        (!passengerPosition || CarNode()->Parent() != passengerPosition))
        _isRiding = false;
    if (_isRiding || !upAnchor) return;
    const engine::Node* car = CarNode();
    if (!car) return;
    const float y = car->Position().y;
    // This test and the next compare the same sum in opposite directions, so at most one holds,
    // and on exact equality the platform stays put. If the threshold were 0.5 and the upper stop
    // at 0, a car at -3 would give -2.5 and send the platform down, while a car at -0.2 would give
    // 0.3 and bring it up.
    if (upAnchor->Position().y > y + kStopThreshold) TeleportDown();
    if (!_isRiding && y + kStopThreshold > upAnchor->Position().y) TeleportUp();
}

void Elevator::SetElevatorUp(bool up) {
    _isElevatorUp = up;
    if (upCollider) upCollider->SetEnabled(up);
}

void Elevator::PlaceAt(const engine::Node* stop) {
    if (!platform || !stop) return;
    const engine::Vec3 p = platform->Position();
    const float y = stop->Position().y;
    // Only the height changes. FixedUpdate comes here on every step while the platform is free, so
    // nothing is written when it is already at the stop.
    if (p.y != y) platform->SetPosition(engine::Vec3{p.x, y, p.z});
}

void Elevator::TeleportDown() {
    PlaceAt(layerAnchor);
    if (_isElevatorUp) SetElevatorUp(false);
    if (cylinder && cylinder->ActiveSelf()) cylinder->SetActive(false);
}

void Elevator::TeleportUp() {
    PlaceAt(upAnchor);
    if (!_isElevatorUp) SetElevatorUp(true);
    if (cylinder && !cylinder->ActiveSelf()) cylinder->SetActive(true);
}

// ---- Riding ---------------------------------------------------------------------

float Elevator::RideDuration(float targetY) const {
    // Guards the division: without a positive speed the ride takes no time. Otherwise 12 units at
    // speed 4 take 3 seconds.
    if (!platform || rideSpeed <= 0) return 0;
    return std::abs(targetY - platform->Position().y) / rideSpeed;
}

void Elevator::Ride(DrillCarCharacter& car) {
    if (!platform || !passengerPosition) return;
    // Already aboard (a contact lost and found while it glides onto the deck):
    // the boarding under way stands, and the parent to give it back to with it.
    if (car.GetNode().Parent() == passengerPosition) {
        _isRiding = true;
        return;
    }
    // Drops a platform tween still running, so that its arrival cannot let the car off in the
    // middle of the new boarding.
    engine::TweenSystem::Of(GetWorld()).KillTweensOf(platform);
    _isRiding = true;
    // Read before boarding puts the car under passengerPosition. It is the parent the car returns
    // to when sceneRoot is not set.
    _carParent = car.GetNode().Parent();
    car.EnterElevator(*passengerPosition, [this, &car] {
        // The direction is chosen once the car is aboard, not when Ride is called, so it fits
        // where the platform stands by then.
        if (IsElevatorUp()) RideTo(layerAnchor, false, car);
        else RideTo(upAnchor, true, car);
    });
}

void Elevator::RideTo(engine::Node* stop, bool up, DrillCarCharacter& car) {
    SetCameraUnderground(!up);
    // Shown before the platform rises, but hidden only on arrival when it goes down, so the
    // cylinder is there for the whole trip either way.
    if (up && cylinder) cylinder->SetActive(true);
    const engine::Vec3 p = platform->Position();
    // The height is read once, at departure. Without a stop the target is the present height, so
    // the duration is 0 and the arrival step still lets the car off.
    const float targetY = stop ? stop->Position().y : p.y;
    DrillCarCharacter* passenger = &car;
    auto arrive = [this, up, passenger] {
        if (!up && cylinder) cylinder->SetActive(false);
        // The state changes only here, at the end of the ride. _isRiding is left set, since the
        // car is still on the deck.
        SetElevatorUp(up);
        // The island may have let its car go during the ride.
        if (engine::Node* node = CarNode(); node && node == &passenger->GetNode())
            passenger->ExitElevator(sceneRoot ? sceneRoot : _carParent);
    };
    const float duration = RideDuration(targetY);
    // Tagged with the platform, which is how Ride and OnDestroy find this tween to kill it. The
    // handle tells OnCarExit and FixedUpdate whether the platform is still moving.
    _ride = engine::TweenSystem::Of(GetWorld())
                .Move(*platform, engine::Vec3{p.x, targetY, p.z}, duration)
                .SetEase(engine::EEase::InOutCubic)
                .SetTarget(platform)
                .OnComplete(std::move(arrive));
}

void Elevator::SetCameraUnderground(bool underground) {
    if (!changesCamera) return;
    ILevelController* level = _gameDataModel ? _gameDataModel->CurrentLevelController() : nullptr;
    if (level) level->SetCameraUnderground(underground);
}

} // namespace game
