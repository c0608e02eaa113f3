#pragma once
// Binds IVibrationManager to one VibrationManager. The rumble device, when the
// platform offers one, is taken from the container (IRumbleDevice).
#include "engine/content/Asset.h"

namespace engine {
class Container;
}

namespace game {

class VibrationInstaller : public engine::Asset {
public:
    void InstallBindings(engine::Container& container) const;
};

} // namespace game
