/*
 * Stages a set of buildings for viewing by switching their state children, enabling the piers and
 * adding progress to the current island's record. Nearly all of it happens once in Awake, ahead of
 * the buildings' Start, where saved progress is read; Update only keeps the zones bouncing.
 */
#include "game/economy/buildings/testing/BuildingsGallery.h"

#include "engine/anim/Animator.h"
#include "engine/di/Resolver.h"
#include "engine/scene/Node.h"
#include "game/economy/buildings/ShipDepartureBuilding.h"
#include "game/save/IProgressionSaveModel.h"

namespace game {

void BuildingsGallery::Inject(engine::Resolver& r) { _progression = r.TryResolve<IProgressionSaveModel>(); }

void BuildingsGallery::DescribeFields(engine::FieldVisitor& f) {
    f("state", state);
    f("buildings", buildings);
    f("bouncingZones", bouncingZones);
    f("piers", piers);
    f("upgradesPaid", upgradesPaid);
    f("officePaid", officePaid);
    f("monumentPaid", monumentPaid);
    f("monumentFed", monumentFed);
}

void BuildingsGallery::Awake() {
    // Any state other than LOCKED or UNLOCKED is shown as Bought.
    const char* shown = state == EEnvironmentObjectState::LOCKED     ? "Locked"
                        : state == EEnvironmentObjectState::UNLOCKED ? "Unlocked"
                                                                     : "Bought";
    for (engine::Node* building : buildings) {
        if (!building) continue;
        // A building may lack some of the three children; those it has are switched by comparing
        // names.
        for (const char* child : {"Locked", "Unlocked", "Bought"})
            if (engine::Node* n = building->Find(child)) n->SetActive(std::string_view(child) == shown);
    }
    for (ShipDepartureBuilding* pier : piers)
        if (pier) pier->SetTriggerActive(true);
    if (!_progression) return;
    const int32_t idx = _progression->CurrentLevelIdx();
    // One call is made per unit, so an officePaid of 3 makes three calls, and zero or less makes
    // none. The amounts add to what the record already holds.
    for (int32_t i = 0; i < upgradesPaid; ++i) _progression->IncrementUpgradesBuildingSpendCoins(idx, false);
    for (int32_t i = 0; i < officePaid; ++i) _progression->IncrementOfficeBuildingSpendCoins(idx, false);
    for (int32_t i = 0; i < monumentPaid; ++i) _progression->IncrementMonumentBuildingSpendCoins(idx, false);
    for (int32_t i = 0; i < monumentFed; ++i) _progression->IncrementMonumentSpendResources(idx, false);
}

void BuildingsGallery::Update() {
    // Set again every frame, so a zone that clears the flag itself bounces again after the next
    // Update.
    for (engine::Animator* zone : bouncingZones)
        if (zone) zone->SetBool("Bouncing", true);
}

} // namespace game
