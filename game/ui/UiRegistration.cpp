#include "game/ui/UiRegistration.h"

#include "engine/anim/AnimRegistry.h"
#include "engine/content/ComponentRegistry.h"
#include "game/ui/ExampleWindows.h"
#include "game/ui/UIManager.h"
#include "game/ui/UiModuleInstaller.h"
#include "game/ui/WindowChangeStateMachineBehaviour.h"

namespace game {

void RegisterUiComponents(engine::ComponentRegistry& registry) {
    registry.Register<UIManager>("UIManager");
    registry.Register<ExampleWindow>("ExampleWindow");
    registry.Register<ExampleWindowWithData>("ExampleWindowWithData");
    registry.Register<ExampleUIController>("ExampleUIController");
    registry.RegisterAsset<UiModuleInstaller>("UiModuleInstaller");
    engine::AnimRegistry::Global().RegisterBehaviour<WindowChangeStateMachineBehaviour>("WindowChangeStateMachineBehaviour");
}

} // namespace game
