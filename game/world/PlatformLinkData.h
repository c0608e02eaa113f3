#pragma once
// Looks of one platform material: the block while its layer waits or is being
// dug, and the sleeping look of the item it carries in both cases.
#include "engine/content/FieldVisitor.h"
#include "game/world/EPlatformMaterialType.h"

namespace engine {
class Material;
}

namespace game {

struct PlatformLinkData {
    EPlatformMaterialType MaterialType = EPlatformMaterialType::Grass;
    engine::AssetRef<engine::Material> ActiveMaterial;
    engine::AssetRef<engine::Material> InactiveMaterial;
    engine::AssetRef<engine::Material> ActiveDropMaterial;
    engine::AssetRef<engine::Material> InactiveDropMaterial;

    void DescribeFields(engine::FieldVisitor& f);
};

} // namespace game
