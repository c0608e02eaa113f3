#pragma once
// One per island scene: the story of the island's buildings. The first sale
// at the factory leads (through the first-exchange reward) to the upgrades
// building; closing the upgrade window after a car upgrade unlocks the office;
// closing the hire window unlocks the monument. Each unlocked building is
// bought through its buy zone. Unlocks and purchases are saved at once, the
// scene objects of each state are shown and hidden to match, guide arrows
// point the way, and the current platform layer is forwarded to the scenery.
#include <cstdint>
#include <vector>

#include "engine/content/FieldVisitor.h"
#include "engine/scene/Component.h"
#include "engine/signals/Connection.h"
#include "game/economy/buildings/BuildingSignals.h"
#include "game/world/WorldSignals.h"
#include "game/economy/buildings/EnvironmentObject.h"

namespace engine {
class SignalBus;
}

namespace game {

class BaseSceneLayerListener;
class BuyZone;
class FactoryBuilding;
class IProgressionSaveModel;
struct BuildingProgressionData;

class EnvironmentManager : public engine::Component {
public:
    // The layer at which the monument's arrows appear while it waits to be bought.
    static constexpr int32_t kMonumentArrowsLayer = 100;

    std::vector<BaseSceneLayerListener*> layerChangedListeners;
    FactoryBuilding* factoryBuilding = nullptr;
    engine::Node* factoryBuildingArrows = nullptr;
    BuyZone* upgradeBuyZone = nullptr;
    std::vector<EnvironmentObject> upgradeObjects;
    BuyZone* officeBuyZone = nullptr;
    std::vector<EnvironmentObject> officeObjects;
    engine::Node* officeBuildingArrows = nullptr;
    BuyZone* monumentBuyZone = nullptr;
    std::vector<EnvironmentObject> monumentObjects;
    engine::Node* monumentBuildingArrows = nullptr;

    // Called by the level controller before play: the island's saved layer and
    // its layer count minus one.
    void Init(int32_t startLayer, int32_t maxLayerListenIdx);

    bool IsFirstUpgradeApplied() const { return isFirstUpgradeApplied; }
    int32_t MaxLayerListenIdx() const { return maxLayerListenIdx; }

    void ProcessChangePlatformsLayer(const PlatformLayerChangedSignal& signal);
    void ProcessTruckFull();
    void ProcessCarUpgraded();
    void ProcessFactoryCarFirstExchanged();
    void ProcessUpgradeUnlocked();
    void ProcessOfficeUnlocked();
    void ProcessMonumentUnlocked();

    void Inject(engine::Resolver& r) override;
    void DescribeFields(engine::FieldVisitor& f) override;
    void Awake() override;
    void OnDestroy() override;

private:
    void ProcessUpgradeBuildingBought();
    void ProcessOfficeBuildingBought();
    void ProcessMonumentBuildingBought();
    void ApplyStates(const std::vector<EnvironmentObject>& objects, const BuildingProgressionData& data);
    void ApplyUpgradeStates();
    void ApplyOfficeStates();
    void ApplyMonumentStates();
    int32_t LevelIdx() const;
    // The current island's record; a default one when the island has no record.
    const BuildingProgressionData& Upgrades() const;
    const BuildingProgressionData& Office() const;
    const BuildingProgressionData& Monument() const;
    static void SetArrows(engine::Node* arrows, bool visible);

    engine::SignalBus* _signalBus = nullptr;
    IProgressionSaveModel* _progressionSaveModel = nullptr;
    bool isFirstUpgradeApplied = false;
    int32_t maxLayerListenIdx = 0;
    std::vector<engine::ScopedConnection> _subscriptions;
    engine::ScopedConnection _factoryConnection;
    FirstExchangeSignal firstExchangeSignal{};
};

} // namespace game
