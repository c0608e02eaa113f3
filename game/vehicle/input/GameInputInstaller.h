#pragma once
// Binds IInputController to the JoystickInputController of a copy of the
// joystick template, made when the container starts (the joystick must be on
// screen before anyone asks for input).
#include "engine/content/Asset.h"
#include "engine/content/FieldVisitor.h"
#include "engine/content/Prefab.h"

namespace engine {
class Container;
}

namespace game {

class GameInputInstaller : public engine::Asset {
public:
    engine::AssetRef<engine::Prefab> joystickInputTemplate;

    void DescribeFields(engine::FieldVisitor& f) override;
    void InstallBindings(engine::Container& container) const;
};

} // namespace game
