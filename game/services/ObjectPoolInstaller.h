#pragma once
// Binds the one ObjectPool, taken from a new copy of `poolTemplate` (an empty
// node with an ObjectPool component).
#include "game/common/BaseInstaller.h"
#include "engine/content/FieldVisitor.h"
#include "engine/content/Prefab.h"

namespace engine {
class Container;
}

namespace game {

class ObjectPoolInstaller : public BaseInstaller {
public:
    void DescribeFields(engine::FieldVisitor& f) override { f("poolTemplate", poolTemplate); }
    void InstallBindings(engine::Container& container) const override;

    engine::AssetRef<engine::Prefab> poolTemplate;
};

} // namespace game
