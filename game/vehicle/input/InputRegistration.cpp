/*
 * The two scene components go through Register and the installer through RegisterAsset; content
 * refers to them by these strings, so changing one breaks content that uses it.
 */
#include "game/vehicle/input/InputRegistration.h"

#include "engine/content/ComponentRegistry.h"
#include "game/vehicle/input/CustomJoystick.h"
#include "game/vehicle/input/GameInputInstaller.h"
#include "game/vehicle/input/JoystickInputController.h"

namespace game {

void RegisterInputComponents(engine::ComponentRegistry& registry) {
    registry.Register<CustomJoystick>("CustomJoystick");
    registry.Register<JoystickInputController>("JoystickInputController");
    registry.RegisterAsset<GameInputInstaller>("GameInputInstaller");
}

} // namespace game
