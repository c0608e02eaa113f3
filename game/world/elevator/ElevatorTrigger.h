#pragma once
// The elevator platform's trigger volume: the drill car driving in starts a
// ride (unless one is running or the car has not left since the last one),
// the car driving out frees the elevator.
#include "engine/scene/Component.h"

namespace game {

class Elevator;

class ElevatorTrigger : public engine::Component {
public:
    Elevator* _elevatorComponent = nullptr;

    void DescribeFields(engine::FieldVisitor& f) override;
    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;
};

} // namespace game
