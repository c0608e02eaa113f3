/*
 * Ties the names used in content to the C++ types of the interface, so that windows, widgets and
 * the installer can be created from data. Components and the installer asset go into the registry
 * passed in, while the animator behaviour goes into the global animation registry. A single call
 * therefore changes two registries, one of which does not belong to the caller.
 */
#include "game/ui/UiRegistration.h"

#include "engine/anim/AnimRegistry.h"
#include "engine/content/ComponentRegistry.h"
#include "game/ui/ExampleWindows.h"
#include "game/ui/UIManager.h"
#include "game/ui/UiModuleInstaller.h"
#include "game/ui/WindowChangeStateMachineBehaviour.h"
#include "game/ui/hire/HireButtonWidget.h"
#include "game/ui/hire/HireWindow.h"
#include "game/ui/map/MapIslandWidget.h"
#include "game/ui/map/MapWindow.h"
#include "game/ui/reward/MoneyRewardWindow.h"
#include "game/ui/upgrade/SkinButtonWidget.h"
#include "game/ui/upgrade/SkinsWindowPage.h"
#include "game/ui/upgrade/UpgradeWindow.h"
#include "game/ui/upgrade/UpgradeWindowPage.h"
#include "game/ui/hud/CarInventoryWidget.h"
#include "game/ui/hud/CurrencyWidget.h"
#include "game/ui/hud/SaveNoticeWidget.h"
#include "game/ui/hud/GameWindow.h"
#include "game/ui/hud/LevelProgressionWidget.h"
#include "game/ui/hud/ScreenSafeArea.h"
#include "game/ui/hud/SellFxView.h"

namespace game {

void RegisterUiComponents(engine::ComponentRegistry& registry) {
    // Each string is a key of its own, independent of the C++ class name: renaming a class is
    // harmless while its string stays, but changing a string cuts off the content that still uses
    // the old one.
    registry.Register<UIManager>("UIManager");
    registry.Register<ExampleWindow>("ExampleWindow");
    registry.Register<ExampleWindowWithData>("ExampleWindowWithData");
    registry.Register<ExampleUIController>("ExampleUIController");
    registry.Register<UpgradeWindow>("UpgradeWindow");
    registry.Register<UpgradeWindowPage>("UpgradeWindowPage");
    registry.Register<CarSkinsWindowPage>("CarSkinsWindowPage");
    registry.Register<PlayerSkinsWindowPage>("PlayerSkinsWindowPage");
    registry.Register<SkinButtonWidget>("SkinButtonWidget");
    registry.Register<HireWindow>("HireWindow");
    registry.Register<HireButtonWidget>("HireButtonWidget");
    registry.Register<HireButtonWidgetState>("HireButtonWidgetState");
    registry.Register<MapWindow>("MapWindow");
    registry.Register<MapIslandWidget>("MapIslandWidget");
    registry.Register<MoneyRewardWindow>("MoneyRewardWindow");
    registry.Register<GameWindow>("GameWindow");
    registry.Register<SellFxView>("SellFxView");
    registry.Register<CarInventoryWidget>("CarInventoryWidget");
    registry.Register<CurrencyWidget>("CurrencyWidget");
    registry.Register<SaveNoticeWidget>("SaveNoticeWidget");
    registry.Register<LevelProgressionWidget>("LevelProgressionWidget");
    registry.Register<ScreenSafeArea>("ScreenSafeArea");
    // The installer is content data rather than a component on a node, so it takes the asset call.
    registry.RegisterAsset<UiModuleInstaller>("UiModuleInstaller");
    // State machine behaviours are looked up through the animation registry, so the `registry`
    // argument plays no part here.
    engine::AnimRegistry::Global().RegisterBehaviour<WindowChangeStateMachineBehaviour>("WindowChangeStateMachineBehaviour");
}

} // namespace game
