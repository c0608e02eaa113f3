#pragma once
// Shared table of what platforms of each material drop, by weighted draw.
#include <vector>

#include "game/common/BaseInjectableConfig.h"
#include "game/world/PlatformConfigData.h"

namespace engine {
class Random;
}

namespace game {

class PlatformsDropConfig : public BaseInjectableConfig {
public:
    const std::vector<PlatformDropItemsData>& DropItemsDatas() const { return dropItemsDatas; }

    // Weighted draw among the material's row; None when the material has no row,
    // the row is empty or no weight is 1 or more.
    EDropItemType GetRandomDropType(EPlatformMaterialType layerMaterial, engine::Random& random) const;
    // The same draw with the uniform number r in [0, 1] given, for tables of cases.
    EDropItemType DropTypeFor(EPlatformMaterialType layerMaterial, float r) const;

    void DescribeFields(engine::FieldVisitor& f) override;

    std::vector<PlatformDropItemsData> dropItemsDatas;
};

} // namespace game
