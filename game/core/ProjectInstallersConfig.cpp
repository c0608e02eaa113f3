#include "game/core/ProjectInstallersConfig.h"

#include "engine/content/AssetCatalogue.h"
#include "engine/core/Log.h"
#include "engine/di/Container.h"
#include "engine/signals/SignalBus.h"
#include "game/core/CustomTemplateFactory.h"

namespace game {

void ProjectInstallersConfig::InstallBindings(engine::Container& container) const {
    container.Bind<engine::SignalBus>().AsSingle();

    if (valuesConfig) {
        engine::AssetCatalogue* catalogue = container.TryResolve<engine::AssetCatalogue>();
        for (const InstallerEntry& entry : valuesConfig->InstallersDictionary) {
            if (!entry.enabled) continue;
            // Installer assets live in the catalogue for the whole run, so they are
            // used in place rather than copied; that also keeps them across scene changes.
            BaseInstaller* installer = nullptr;
            if (catalogue && !entry.installer.empty()) {
                std::string why;
                installer = catalogue->TryGet<BaseInstaller>(entry.installer, &why);
                if (!installer && !why.empty())
                    engine::Log::Error("ProjectInstallersConfig: '" + entry.installer + "': " + why, this);
            }
            if (!installer) {
                engine::Log::Error("Missing installer in ProjectInstallersConfig", this);
                continue;
            }
            installer->Inject(container);
            installer->InstallBindings(container);
        }
    }

    container.Bind<CustomTemplateFactory>()
        .FromMethod([&container](engine::Resolver&) { return std::make_unique<CustomTemplateFactory>(container); })
        .AsSingle();
}

} // namespace game
