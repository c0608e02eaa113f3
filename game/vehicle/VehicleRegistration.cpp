/*
 * Puts nine component types into the registry, each under a string equal to its class name. The
 * string is a separate literal, so renaming a class leaves the registered name as it was until the
 * literal is changed too. The two concrete drill heads are listed but not the BaseBoerComponent
 * they share, while BaseAnimationComponent is registered in its own right beside
 * DrillCarAnimationComponent, which derives from it.
 */
#include "game/vehicle/VehicleRegistration.h"

#include "engine/content/ComponentRegistry.h"
#include "game/vehicle/boer/DoubleRotatedBoerComponent.h"
#include "game/vehicle/boer/RotatedBoerComponent.h"
#include "game/vehicle/car/DrillCarAnimationComponent.h"
#include "game/vehicle/car/DrillCarCharacter.h"
#include "game/vehicle/car/CarGuideArrow.h"
#include "game/vehicle/car/DrillCarRespawn.h"
#include "game/vehicle/character/BaseAnimationComponent.h"
#include "game/vehicle/stickman/StickmanAnimationComponent.h"
#include "game/vehicle/stickman/StickmanPlayerCharacter.h"

namespace game {

void RegisterVehicleComponents(engine::ComponentRegistry& registry) {
    registry.Register<BaseAnimationComponent>("BaseAnimationComponent");
    registry.Register<DrillCarAnimationComponent>("DrillCarAnimationComponent");
    registry.Register<DrillCarCharacter>("DrillCarCharacter");
    registry.Register<CarGuideArrow>("CarGuideArrow");
    registry.Register<StickmanAnimationComponent>("StickmanAnimationComponent");
    registry.Register<StickmanPlayerCharacter>("StickmanPlayerCharacter");
    registry.Register<DrillCarRespawn>("DrillCarRespawn");
    registry.Register<RotatedBoerComponent>("RotatedBoerComponent");
    registry.Register<DoubleRotatedBoerComponent>("DoubleRotatedBoerComponent");
}

} // namespace game
