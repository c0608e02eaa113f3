#pragma once
// Binds the window manager (UIManager, and IUIManager for core code) from a
// copy of the ui-manager template made when the container starts, and the
// template loader it opens windows with.
#include "engine/content/FieldVisitor.h"
#include "engine/content/Prefab.h"
#include "game/common/BaseInstaller.h"

namespace engine {
class Container;
}

namespace game {

class UiModuleInstaller : public BaseInstaller {
public:
    engine::AssetRef<engine::Prefab> uiManagerTemplate;

    void DescribeFields(engine::FieldVisitor& f) override;
    void InstallBindings(engine::Container& container) const override;
};

} // namespace game
