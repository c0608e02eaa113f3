#pragma once
// The lift in the shaft beside the dig. Its platform runs between a fixed
// upper stop at the surface and a lower stop that follows the digging down.
// A car that drives onto it is locked on, carried to the other stop at
// `rideSpeed` and let go there; when nobody rides, the platform jumps to the
// stop that suits the car's height, so it always waits where the car can
// reach it. As a layer listener it changes materials by depth and moves its
// shaft and lower stop down with its mover, following the start of digging of
// each layer rather than the layer change.
//
// Authored on any island: the anchors, platform and shaft pieces are children
// of the elevator's prefab, and only the depth ranges differ between islands.
#include "engine/signals/Connection.h"
#include "engine/tween/TweenHandle.h"
#include "game/world/scenery/BaseVisualLayerListener.h"

namespace engine {
class Collider;
class SignalBus;
} // namespace engine

namespace game {

class DrillCarCharacter;
class GameDataModel;
class ObjectByLayerMover;
struct StartDiggingPlatformLayerSignal;

class Elevator : public BaseVisualLayerListener {
public:
    // A car this far below the upper stop counts as underground.
    static constexpr float kStopThreshold = 0.25f;

    float rideSpeed = 2;
    bool changesCamera = false;
    engine::Node* sceneRoot = nullptr;         // the car's parent after a ride; unset: the parent it came from
    engine::Node* passengerPosition = nullptr; // where the car is held during a ride (on the platform)
    engine::Node* platform = nullptr;
    engine::Node* layerAnchor = nullptr;       // lower stop, moved down by the mover
    engine::Node* upAnchor = nullptr;          // upper stop, at the surface
    engine::Collider* upCollider = nullptr;    // on exactly while the platform is up
    ObjectByLayerMover* objectByLayerMover = nullptr;
    engine::Node* visualRootObject = nullptr;
    engine::Node* cylinder = nullptr;          // shown while the platform is up or rising
    int32_t initUseLayerOffset = 0;

    bool IsElevatorUp() const { return _isElevatorUp; }
    bool IsRiding() const { return _isRiding; }
    bool CanRide() const { return !_isRiding; }
    // The car left the trigger. Physics reports a lost contact when the car is
    // handed back to the island at the end of a ride, while it still stands on
    // the deck: that is not leaving, or it would ride again at once.
    void OnCarExit();
    // How far (x or z, from the deck's centre) the car must be to have left the deck.
    static constexpr float kOffDeck = 1.6f;
    void Ride(DrillCarCharacter& car);
    // Ride's duration from the platform's height to `targetY`.
    float RideDuration(float targetY) const;

    void Init(int32_t startLayerIdx, int32_t maxLayerListenIdx) override;
    void LayerChanged(int32_t newLayerIdx) override;
    void UpdateEnableBy(bool enabled, bool fromLayerChanged) override;
    void ProcessStartDigging(const StartDiggingPlatformLayerSignal& signal);

    void Inject(engine::Resolver& r) override;
    void DescribeFields(engine::FieldVisitor& f) override;
    void Awake() override;
    void Start() override;
    void FixedUpdate() override;
    void OnDestroy() override;

private:
    void SetElevatorUp(bool up);
    bool IsCarOnDeck() const;
    void TeleportDown();
    void TeleportUp();
    void RideTo(engine::Node* stop, bool up, DrillCarCharacter& car);
    void SetCameraUnderground(bool underground);
    void PlaceAt(const engine::Node* stop);
    engine::Node* CarNode() const;

    GameDataModel* _gameDataModel = nullptr;
    engine::SignalBus* _signalBus = nullptr;
    engine::ScopedConnection _startDigging;
    engine::TweenHandle _ride;
    engine::Node* _carParent = nullptr; // where the riding car came from
    bool _isElevatorUp = true;
    bool _isRiding = false;
};

} // namespace game
