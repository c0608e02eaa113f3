/*
 * Opens the upgrade window when the drill car drives in, then ignores further entries until an
 * exit finds the cooldown over. OnTriggerEnter zeroes the timer, Update counts it up and
 * OnTriggerExit compares it.
 */
#include "game/economy/buildings/UpgradesBuilding.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/di/Resolver.h"
#include "engine/scene/World.h"
#include "game/core/GameDataModel.h"
#include "game/core/ILevelController.h"
#include "game/economy/buildings/CarTriggerZone.h"

namespace game {

void UpgradesBuilding::Inject(engine::Resolver& r) { _gameDataModel = r.TryResolve<GameDataModel>(); }

void UpgradesBuilding::DescribeFields(engine::FieldVisitor& f) {
    f("carAnchor", carAnchor);
    f("cooldown", cooldown);
}

void UpgradesBuilding::Update() {
    // The cap lies above the cooldown so the exit test can still pass: with a cooldown of 2 the
    // timer stops at 3.
    cooldownTimer = std::clamp(cooldownTimer + GetWorld().GetTime().DeltaTime(), 0.0f, cooldown + 1.0f);
}

void UpgradesBuilding::OnTriggerEnter(engine::Collider& other) {
    if (!isTriggerActive || !DrillCarOf(other)) return;
    cooldownTimer = 0;
    isTriggerActive = false;
    ILevelController* controller = _gameDataModel ? _gameDataModel->CurrentLevelController() : nullptr;
    if (!controller) {
        engine::Log::Warning("UpgradesBuilding: no level controller to open the upgrade window", this);
        return;
    }
    // Without an anchor, the building's own node serves as the parking place.
    controller->EnterUpgrades(carAnchor ? *carAnchor : GetNode());
}

void UpgradesBuilding::OnTriggerExit(engine::Collider& other) {
    if (!DrillCarOf(other)) return;
    if (cooldownTimer >= cooldown) isTriggerActive = true;
}

} // namespace game
