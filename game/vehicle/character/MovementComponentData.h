#pragma once
// The records a character shares with its movement component. The character
// keeps a reference and changes fields while playing (speed after an upgrade,
// the drilling slowdown, zone and platform contacts); the movement reads them
// every frame.
#include <optional>

#include "engine/physics/PhysicsTypes.h"

namespace engine {
class Rigidbody;
}

namespace game {

class IInputController;

struct BaseMovementComponentData {
    engine::Rigidbody* Rigidbody = nullptr;
    float Speed = 0;               // units per second
    float SpeedPercent = 1;        // drilling slowdown; only the drill car's movement applies it
    bool IsTouchingPlatform = false;
    bool IsInTriggerZone = false;  // inside a building's zone
    float RotateSpeed = 0;         // turning rate constant, per second

    virtual ~BaseMovementComponentData() = default;

    // true: remember the body's constraints and freeze every axis. false: put
    // back what was remembered, or no constraints at all when nothing was.
    void FreezeRigidbody(bool value);

private:
    std::optional<engine::ERigidbodyConstraints> _savedConstraints;
};

struct BasePlayerMovementComponentData : BaseMovementComponentData {
    IInputController* InputController = nullptr;
};

struct DrillCarMovementComponentData : BasePlayerMovementComponentData {
    float AccelerationRate = 1;        // share of the speed gap closed per second
    float VelocityStopDuration = 0.25f; // seconds of coasting after the finger lifts
};

} // namespace game
