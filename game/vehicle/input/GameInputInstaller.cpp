/*
 * Creates one joystick controller from the template and exposes that same instance through the
 * input interface.
 */
#include "game/vehicle/input/GameInputInstaller.h"

#include "engine/di/Container.h"
#include "game/vehicle/input/JoystickInputController.h"

namespace game {

void GameInputInstaller::DescribeFields(engine::FieldVisitor& f) { f("joystickInputTemplate", joystickInputTemplate); }

void GameInputInstaller::InstallBindings(engine::Container& container) const {
    container.Bind<JoystickInputController>().FromComponentInNewPrefab(joystickInputTemplate).AsSingle().NonLazy();
    // Resolving the concrete type keeps both bindings on one object, so subscribers hear the
    // joystick that is on screen.
    container.Bind<IInputController>()
        .FromMethod([](engine::Resolver& r) -> IInputController* { return &r.Resolve<JoystickInputController>(); })
        .AsSingle()
        .NonLazy();
}

} // namespace game
