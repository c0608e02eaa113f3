/*
 * Binds the elevator and its trigger to the type names under which the component registry will
 * know them.
 */
#include "game/world/elevator/ElevatorRegistration.h"

#include "engine/content/ComponentRegistry.h"
#include "game/world/elevator/Elevator.h"
#include "game/world/elevator/ElevatorTrigger.h"

namespace game {

void RegisterElevatorComponents(engine::ComponentRegistry& registry) {
    registry.Register<Elevator>("Elevator");
    registry.Register<ElevatorTrigger>("ElevatorTrigger");
}

} // namespace game
