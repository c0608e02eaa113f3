/*
 * Turns physics contacts into elevator calls: a drill car body coming in asks for a ride, one
 * going out reports the exit.
 */
#include "game/world/elevator/ElevatorTrigger.h"

#include "engine/physics/Collider.h"
#include "game/vehicle/car/DrillCarCharacter.h"
#include "game/world/elevator/Elevator.h"

namespace game {

void ElevatorTrigger::DescribeFields(engine::FieldVisitor& f) { f("elevatorComponent", _elevatorComponent); }

// The car's seat trigger is not the car's body: only the body boards.
void ElevatorTrigger::OnTriggerEnter(engine::Collider& other) {
    if (!_elevatorComponent || other.IsTrigger()) return;
    // The collider may sit on a child node of the car, so the search climbs the parents.
    DrillCarCharacter* car = other.GetNode().GetComponentInParent<DrillCarCharacter>();
    // A contact made during a ride is dropped, not queued.
    if (car && _elevatorComponent->CanRide()) _elevatorComponent->Ride(*car);
}

void ElevatorTrigger::OnTriggerExit(engine::Collider& other) {
    if (!_elevatorComponent || other.IsTrigger()) return;
    if (other.GetNode().GetComponentInParent<DrillCarCharacter>()) _elevatorComponent->OnCarExit();
}

} // namespace game
