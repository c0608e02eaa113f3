#pragma once
// Binds IVibrationManager to one VibrationManager. The rumble device, when the
// platform offers one, is taken from the container (engine::IRumble).
#include "game/common/BaseInstaller.h"

namespace engine {
class Container;
}

namespace game {

class VibrationInstaller : public BaseInstaller {
public:
    void InstallBindings(engine::Container& container) const override;
};

} // namespace game
