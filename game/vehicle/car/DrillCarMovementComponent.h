#pragma once
// The drill car's steering. Unlike the default movement the stick's deflection
// scales the speed and the velocity eases towards it; the car is held at a
// target height pulled towards the ground under it (the ground magnet) instead
// of falling; and lifting the finger lets the car coast to a stop, cut short
// when the drill touches a platform or the car has just slid into a building's
// zone. Only targets are computed here; the car applies them to its body.
#include "engine/tween/TweenHandle.h"
#include "game/vehicle/character/BasePlayerMovementComponent.h"
#include "game/vehicle/character/MovementComponentData.h"

namespace engine {
class World;
}

namespace game {

class DrillCarMovementComponent final : public BasePlayerMovementComponent<DrillCarMovementComponentData> {
public:
    static constexpr float kZoneStopDuration = 0.5f; // coast inside a zone, and the delay before a cut after entering one
    static constexpr float kHalfTimeFactor = 0.5f;   // the running animation stops halfway through a coast
    static constexpr float kMagnetRate = 9.8f;       // share of the height gap closed per second
    static constexpr float kMagnetRayLift = 1.0f;
    static constexpr uint32_t kMagnetLayerMask = 256; // physics layer 8: the ground

    explicit DrillCarMovementComponent(DrillCarMovementComponentData& data);

    void Dispose() override;
    void Rotate(const engine::Vec3& direction) override;
    void Move(const engine::Vec3& direction) override;
    void ProcessTouchEnd() override;
    void ProcessHeld(engine::Vec2 direction) override;
    void ProcessTouchStart() override;

    // Holds the car where it is: targets re-based on the body, velocity zero,
    // coast killed. IsMoving is left as it is.
    void KillMovement();
    void GroundMagnet();
    // The magnet for a car left alone (no finger down, no coast running), so
    // a parked car keeps its height on a slope instead of sliding under
    // gravity, and follows its floor down when the layer under it goes. The
    // finger and the coast already pull it; this adds nothing while they do.
    void HoldOnGround();
    bool IsTouching() const { return _touching; }
    bool IsCoasting() const { return _coasting; }

private:
    engine::World* BodyWorld() const;
    const void* BodyTarget() const; // the tag of coast tweens: the body's node
    void CoastStep(const engine::Vec3& value);
    void CoastComplete();
    void StopCoast();

    bool _coastWasOutside = false;
    bool _touching = false; // a finger is down
    bool _coasting = false; // a coast tween is running
};

} // namespace game
