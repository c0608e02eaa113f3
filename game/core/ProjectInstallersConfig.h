#pragma once
// Root installer of the project-wide container: the signal bus, then every
// enabled module installer of `valuesConfig` in its authored order, then the
// CustomTemplateFactory. Installer assets are found through the AssetCatalogue
// bound in the container.
#include "engine/content/FieldVisitor.h"
#include "game/common/BaseInstaller.h"
#include "game/core/ProjectInstallerValuesConfig.h"

namespace game {

class ProjectInstallersConfig : public BaseInstaller {
public:
    void DescribeFields(engine::FieldVisitor& f) override { f("valuesConfig", valuesConfig); }
    void InstallBindings(engine::Container& container) const override;

    engine::AssetRef<ProjectInstallerValuesConfig> valuesConfig;
};

} // namespace game
