#pragma once
// Plain records of the platform configuration assets. Field names are the keys
// authored in the content files.
#include <vector>

#include "engine/content/FieldVisitor.h"
#include "game/common/EDropItemType.h"
#include "game/world/EPlatformMaterialType.h"

namespace game {

// Hardness from one layer on; compared with the car's power tier.
struct PlatformTierData {
    int StartLayerIdx = 0;
    int Tier = 0;

    void DescribeFields(engine::FieldVisitor& f) {
        f("StartLayerIdx", StartLayerIdx);
        f("Tier", Tier);
    }
    bool operator==(const PlatformTierData&) const = default;
};

struct DropItemWeightData {
    EDropItemType DropItemType = EDropItemType::None;
    int Weight = 0; // relative; below 1 is never drawn

    void DescribeFields(engine::FieldVisitor& f) {
        f("DropItemType", DropItemType);
        f("Weight", Weight);
    }
};

struct PlatformDropItemsData {
    EPlatformMaterialType PlatformMaterialType = EPlatformMaterialType::Grass;
    std::vector<DropItemWeightData> ItemsWeights;

    void DescribeFields(engine::FieldVisitor& f) {
        f("PlatformMaterialType", PlatformMaterialType);
        f("ItemsWeights", ItemsWeights);
    }
};

} // namespace game
