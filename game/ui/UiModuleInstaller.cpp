/*
 * Fills the container with the window system: a template loader, one UIManager built from the
 * uiManagerTemplate prefab, and GameSounds.
 */
#include "game/ui/UiModuleInstaller.h"

#include "engine/content/AssetCatalogue.h"
#include "engine/di/Container.h"
#include "game/ui/CatalogueWindowTemplateLoader.h"
#include "game/ui/GameSounds.h"
#include "game/ui/UIManager.h"

namespace game {

void UiModuleInstaller::DescribeFields(engine::FieldVisitor& f) { f("uiManagerTemplate", uiManagerTemplate); }

void UiModuleInstaller::InstallBindings(engine::Container& container) const {
    container.BindInterfacesAndSelfTo<CatalogueWindowTemplateLoader, IWindowTemplateLoader>().AsSingle();
    container.Bind<UIManager>().FromComponentInNewPrefab(uiManagerTemplate).AsSingle().NonLazy();
    // Forwards to the UIManager binding, so code asking for the interface and code asking for the
    // class share one manager.
    container.Bind<IUIManager>()
        .FromMethod([](engine::Resolver& r) -> IUIManager* { return &r.Resolve<UIManager>(); })
        .AsSingle()
        .NonLazy();
    container.BindInterfacesAndSelfTo<GameSounds>().AsSingle().NonLazy();
}

} // namespace game
