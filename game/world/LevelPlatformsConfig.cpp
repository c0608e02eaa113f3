/*
 * Answers lookups by material and by layer with a linear walk over the authored lists, and checks
 * those lists when they are loaded. Both lookups return references into the vectors, so changing a
 * list can leave an earlier result dangling.
 */
#include "game/world/LevelPlatformsConfig.h"

#include <stdexcept>

#include "engine/render/Material.h"

namespace game {

namespace {
// Empty lists are configuration errors that the loader reports; reaching a
// lookup with one anyway is a programming error, not something to paper over.
[[noreturn]] void ThrowEmpty(const char* field) {
    throw std::logic_error(std::string("LevelPlatformsConfig: '") + field + "' is empty");
}
} // namespace

const PlatformLinkData& LevelPlatformsConfig::GetPlatformLinkDataBy(EPlatformMaterialType type) const {
    if (dropTypeMaterial.empty()) ThrowEmpty("dropTypeMaterial");
    for (const auto& link : dropTypeMaterial)
        if (link.MaterialType == type) return link;
    return dropTypeMaterial.front();
}

const PlatformTierData& LevelPlatformsConfig::GetTierDataBy(int layerIndex) const {
    if (tiersData.empty()) ThrowEmpty("tiersData");
    const PlatformTierData* passed = &tiersData.front();
    for (const auto& tier : tiersData) {
        // Stopping at the first later row relies on the sort order. With rows starting at 0, 10
        // and 25, layer 12 passes 0 and 10, stops at 25 and returns the row of 10.
        if (tier.StartLayerIdx > layerIndex) break;
        passed = &tier;
    }
    return *passed;
}

std::string LevelPlatformsConfig::Validate() const {
    // Only the first empty list is reported; a second one shows up once the first is filled.
    if (dropTypeMaterial.empty()) return "dropTypeMaterial: needs at least one row";
    if (layerMaterials.empty()) return "layerMaterials: needs at least one material";
    if (tiersData.empty()) return "tiersData: needs at least one row";
    return {};
}

void LevelPlatformsConfig::DescribeFields(engine::FieldVisitor& f) {
    f("dropTypeMaterial", dropTypeMaterial);
    f("defaultDropItemNormalMat", defaultDropItemNormalMat);
    f("layerMaterials", layerMaterials);
    f("tiersData", tiersData);
    // Runs after all the fields are visited, since the check needs the filled lists, and only on
    // reading, so other visits do not fail on an empty list.
    if (f.IsReading()) {
        if (std::string problem = Validate(); !problem.empty()) f.Fail(problem);
    }
}

void PlatformLinkData::DescribeFields(engine::FieldVisitor& f) {
    f("MaterialType", MaterialType);
    f("ActiveMaterial", ActiveMaterial);
    f("InactiveMaterial", InactiveMaterial);
    f("ActiveDropMaterial", ActiveDropMaterial);
    f("InactiveDropMaterial", InactiveDropMaterial);
}

} // namespace game
