/*
 * Lets the drill car open the hire window once per visit, then stays disarmed until a delayed call
 * after the car's exit arms it again. OnTriggerEnter remembers the collider that came in, and
 * OnTriggerExit answers to that collider alone, so car and carCollider are set and cleared
 * together.
 */
#include "game/economy/buildings/OfficeBuilding.h"

#include "engine/core/Log.h"
#include "engine/di/Resolver.h"
#include "engine/physics/Collider.h"
#include "engine/scene/Node.h"
#include "engine/scene/World.h"
#include "engine/tween/TweenSystem.h"
#include "game/core/GameDataModel.h"
#include "game/core/ILevelController.h"
#include "game/economy/buildings/CarTriggerZone.h"
#include "game/vehicle/car/DrillCarCharacter.h"

namespace game {

void OfficeBuilding::Inject(engine::Resolver& r) { _gameDataModel = r.TryResolve<GameDataModel>(); }

void OfficeBuilding::DescribeFields(engine::FieldVisitor& f) { f("cooldown", cooldown); }

void OfficeBuilding::OnTriggerEnter(engine::Collider& other) {
    DrillCarCharacter* entering = DrillCarOf(other);
    // The car counts by the collider it came in with; its others change nothing.
    if (!entering || carCollider) return;
    car = entering;
    carCollider = &other;
    // The car is already recorded here, so one that returns during the cooldown opens nothing,
    // even if the re-arm comes while it is inside; it has to leave and enter again.
    if (!isTriggerActive) return;
    isTriggerActive = false;
    car->SetTriggerZone(true);
    ILevelController* controller = _gameDataModel ? _gameDataModel->CurrentLevelController() : nullptr;
    if (controller) controller->EnterHiring();
    else engine::Log::Warning("OfficeBuilding: no level controller to open the hire window", this);
}

void OfficeBuilding::OnTriggerExit(engine::Collider& other) {
    if (&other != carCollider) return;
    // A second exit does not restart the delay: with a cooldown of 2, leaving at 0 s and again at
    // 1.5 s still re-arms at 2 s.
    if (!isTriggerActive && !_rearm.IsActive())
        _rearm = engine::TweenSystem::Of(GetWorld())
                     .DelayedCall(cooldown, [this] { isTriggerActive = true; }, engine::ETimeMode::Real)
                     .SetTarget(this);
    if (!other.GetNode().IsDestroyed()) car->SetTriggerZone(false);
    car = nullptr;
    carCollider = nullptr;
}

void OfficeBuilding::OnDisable() {
    if (car && carCollider && !carCollider->GetNode().IsDestroyed()) car->SetTriggerZone(false);
    car = nullptr;
    carCollider = nullptr;
}

// The delayed call captures this, so it must not outlive the component.
void OfficeBuilding::OnDestroy() { engine::TweenSystem::Of(GetWorld()).KillTweensOf(this); }

} // namespace game
