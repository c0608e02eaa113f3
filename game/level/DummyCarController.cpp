/*
 * Picks one object from each of two lists by a car's saved tiers, power for the drills and speed
 * for the wheels, and switches the others off.
 */
#include "game/level/DummyCarController.h"

#include <algorithm>

#include "engine/content/FieldVisitor.h"
#include "engine/scene/Node.h"
#include "game/save/ProgressionRecords.h"

namespace game {
namespace {

void ShowOnly(const std::vector<engine::Node*>& objects, int tier) {
    // Clamping needs a lower bound not above the upper one, which an empty list would break.
    if (objects.empty()) return; // not valid data: nothing to show
    // With three objects, tier 5 gives index 2 and tier -1 gives index 0.
    const int k = std::clamp(tier, 0, int(objects.size()) - 1);
    for (int i = 0; i < int(objects.size()); ++i)
        if (objects[size_t(i)]) objects[size_t(i)]->SetActive(i == k);
}

} // namespace

void DummyCarController::DescribeFields(engine::FieldVisitor& f) {
    f("drills", drills);
    f("wheels", wheels);
}

void DummyCarController::UpdateVisual(const CarProgressionData& data) {
    ChangeBoer(data.PowerTier);
    ChangeSpeed(data.SpeedTier);
}

void DummyCarController::ChangeBoer(int powerTier) { ShowOnly(drills, powerTier); }
void DummyCarController::ChangeSpeed(int speedTier) { ShowOnly(wheels, speedTier); }

} // namespace game
