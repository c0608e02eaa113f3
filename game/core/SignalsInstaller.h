#pragma once
// Declares the 17 game signals on the project's signal bus.
#include "game/core/BaseInstaller.h"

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
