#pragma once
// Declares the 17 game signals on the project's signal bus. It stands at the
// top of the module order because each signal record lives with the module
// that fires it.
#include "game/common/BaseInstaller.h"

namespace engine {
class SignalBus;
}

namespace game {

class SignalsInstaller : public BaseInstaller {
public:
    void InstallBindings(engine::Container& container) const override;
    // The declarations alone, in catalogue order.
    static void DeclareSignals(engine::SignalBus& bus);
};

} // namespace game
