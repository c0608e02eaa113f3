#pragma once
// Binds IInputController to the JoystickInputController of a copy of the
// joystick template, made when the container starts (the joystick must be on
// screen before anyone asks for input).
#include "engine/content/FieldVisitor.h"
#include "engine/content/Prefab.h"
#include "game/common/BaseInstaller.h"

namespace engine {
class Container;
}

namespace game {

class GameInputInstaller : public BaseInstaller {
public:
    engine::AssetRef<engine::Prefab> joystickInputTemplate;

    void DescribeFields(engine::FieldVisitor& f) override;
    void InstallBindings(engine::Container& container) const override;
};

} // namespace game
