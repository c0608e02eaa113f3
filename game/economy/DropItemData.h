#pragma once
// Which drop item template an item kind uses (a row of GameConfig's table).
#include "engine/content/FieldVisitor.h"
#include "engine/content/Prefab.h"
#include "game/common/EDropItemType.h"

namespace game {

struct DropItemData {
    EDropItemType DropItemType = EDropItemType::Default;
    engine::AssetRef<engine::Prefab> baseDropTemplate; // a BaseDropItem template

    void DescribeFields(engine::FieldVisitor& f) {
        f("DropItemType", DropItemType);
        f("baseDropTemplate", baseDropTemplate);
    }
};

} // namespace game
