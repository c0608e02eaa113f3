#pragma once
// One island's platform configuration: material per layer, hardness tiers and
// the looks of each material.
#include <string>
#include <vector>

#include "game/common/BaseInjectableConfig.h"
#include "game/world/PlatformConfigData.h"
#include "game/world/PlatformLinkData.h"

namespace game {

class LevelPlatformsConfig : public BaseInjectableConfig {
public:
    const std::vector<EPlatformMaterialType>& LayerMaterials() const { return layerMaterials; }
    const std::vector<PlatformTierData>& TiersData() const { return tiersData; }
    const engine::Material* DefaultDropItemNormalMat() const { return defaultDropItemNormalMat.get(); }

    // First row of the material; the first row when none matches. The list must
    // not be empty (Validate reports it).
    const PlatformLinkData& GetPlatformLinkDataBy(EPlatformMaterialType type) const;
    // The last row starting at or before the layer (rows sorted by StartLayerIdx);
    // the first row when the layer lies before every row.
    const PlatformTierData& GetTierDataBy(int layerIndex) const;

    // Empty string when usable, else which list is empty: the lookups above have
    // no fallback for empty lists.
    std::string Validate() const;

    void DescribeFields(engine::FieldVisitor& f) override;

    std::vector<PlatformLinkData> dropTypeMaterial;
    engine::AssetRef<engine::Material> defaultDropItemNormalMat;
    std::vector<EPlatformMaterialType> layerMaterials;
    std::vector<PlatformTierData> tiersData;
};

} // namespace game
