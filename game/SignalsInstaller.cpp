/*
 * Takes the signal bus out of the container and declares the game's signal types on it.
 * InstallBindings adds no binding of its own, so the container must be able to supply the bus by
 * the time it runs. The declarations need nothing but a bus, so code without a container can call
 * DeclareSignals directly.
 */
#include "game/SignalsInstaller.h"

#include "engine/di/Container.h"
#include "engine/signals/SignalBus.h"
#include "game/save/SaveSignals.h"
#include "game/world/WorldSignals.h"
#include "game/common/WindowSignals.h"
#include "game/economy/buildings/BuildingSignals.h"

namespace game {

void SignalsInstaller::InstallBindings(engine::Container& container) const {
    DeclareSignals(container.Resolve<engine::SignalBus>());
}

void SignalsInstaller::DeclareSignals(engine::SignalBus& bus) {
    // A signal is identified by its C++ type alone, so even empty structs such as
    // UpgradesClosedWindowSignal and OfficeClosedWindowSignal stay distinct.
    bus.Declare<PlatformLayerChangedSignal>();
    bus.Declare<StartDiggingPlatformLayerSignal>();
    bus.Declare<CarProgressionUpdatedSignal>();
    bus.Declare<BotProgressionUpdatedSignal>();
    bus.Declare<CurrencyChangedSignal>();
    bus.Declare<LevelProgressionRewardEarnedSignal>();
    bus.Declare<ChangeCarInventoryCountSignal>();
    bus.Declare<FirstExchangeSignal>();
    bus.Declare<CarTruckFullSignal>();
    bus.Declare<FirstExchangeRewardClaimSignal>();
    bus.Declare<UpgradesClosedWindowSignal>();
    bus.Declare<OfficeClosedWindowSignal>();
    bus.Declare<PlayerSkinUpdateSignal>();
    bus.Declare<CarSkinUpdateSignal>();
    bus.Declare<ResourceItemExchangedSignal>();
    bus.Declare<BuyZonePaidSignal>();
    bus.Declare<MonumentFedSignal>();
    bus.Declare<CoinPickupSignal>();
    bus.Declare<GemPickupSignal>();
    bus.Declare<SaveWriteStatusSignal>();
}

} // namespace game
