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
                // A file that fails to load has been reported by the catalogue already.
                engine::Asset* asset = catalogue->Load(entry.installer);
                installer = dynamic_cast<BaseInstaller*>(asset);
                if (!catalogue->Contains(entry.installer))
                    engine::Log::Error("ProjectInstallersConfig: there is no asset '" + entry.installer + "'", this);
                else if (asset && !installer)
                    engine::Log::Error("ProjectInstallersConfig: '" + entry.installer + "' is not an installer", this);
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
