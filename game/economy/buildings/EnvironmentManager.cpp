/*
 * Moves an island's buildings forward in answer to signals, with the progression save as the one
 * source of what is unlocked or bought. The unlock and purchase handlers write to the save first,
 * then reread the record to show or hide the scene objects. Awake subscribes to the bus, while
 * Init connects the factory and the buy zones and applies the saved state. The one step remembered
 * outside the save is a car upgrade made while the office is locked.
 */
#include "game/economy/buildings/EnvironmentManager.h"

#include <algorithm>

#include "engine/di/Resolver.h"
#include "engine/scene/Node.h"
#include "engine/signals/SignalBus.h"
#include "game/economy/buildings/BuyZone.h"
#include "game/economy/buildings/FactoryBuilding.h"
#include "game/common/WindowSignals.h"
#include "game/save/IProgressionSaveModel.h"
#include "game/save/SaveSignals.h"
#include "game/services/AnalyticsManager.h"
#include "game/world/scenery/BaseSceneLayerListener.h"

namespace game {

namespace {
// Static defaults, so the accessors below can return a reference even when there is no save model
// or no record for the island.
const BuildingProgressionData kNoBuilding{};
const MonumentProgressionData kNoMonument{};
} // namespace

void EnvironmentManager::Inject(engine::Resolver& r) {
    // Both services are optional: their uses below check for null first.
    _signalBus = r.TryResolve<engine::SignalBus>();
    _progressionSaveModel = r.TryResolve<IProgressionSaveModel>();
}

void EnvironmentManager::DescribeFields(engine::FieldVisitor& f) {
    f("layerChangedListeners", layerChangedListeners);
    f("factoryBuilding", factoryBuilding);
    f("factoryBuildingArrows", factoryBuildingArrows);
    f("upgradeBuyZone", upgradeBuyZone);
    f("upgradeObjects", upgradeObjects);
    f("officeBuyZone", officeBuyZone);
    f("officeObjects", officeObjects);
    f("officeBuildingArrows", officeBuildingArrows);
    f("monumentBuyZone", monumentBuyZone);
    f("monumentObjects", monumentObjects);
    f("monumentBuildingArrows", monumentBuildingArrows);
}

void EnvironmentManager::Awake() {
    // A repeated Awake leaves the live subscriptions alone, so no handler runs twice for one
    // signal.
    if (!_signalBus || !_subscriptions.empty()) return;
    engine::SignalBus& bus = *_signalBus;
    _subscriptions.emplace_back(bus.Subscribe<PlatformLayerChangedSignal>(this, &EnvironmentManager::ProcessChangePlatformsLayer));
    _subscriptions.emplace_back(bus.Subscribe<CarTruckFullSignal>(this, &EnvironmentManager::ProcessTruckFull));
    _subscriptions.emplace_back(bus.Subscribe<CarProgressionUpdatedSignal>(this, &EnvironmentManager::ProcessCarUpgraded));
    _subscriptions.emplace_back(bus.Subscribe<FirstExchangeRewardClaimSignal>(this, &EnvironmentManager::ProcessUpgradeUnlocked));
    _subscriptions.emplace_back(bus.Subscribe<UpgradesClosedWindowSignal>(this, &EnvironmentManager::ProcessOfficeUnlocked));
    _subscriptions.emplace_back(bus.Subscribe<OfficeClosedWindowSignal>(this, &EnvironmentManager::ProcessMonumentUnlocked));
}

void EnvironmentManager::OnDestroy() {
    // The handlers are bound to this object, so they must be dropped before it goes.
    _subscriptions.clear();
    _factoryConnection.Disconnect();
}

void EnvironmentManager::Init(int32_t startLayer, int32_t maxLayerIdx) {
    maxLayerListenIdx = maxLayerIdx;
    // The inner max keeps the upper bound from falling below the lower one, which std::clamp does
    // not allow. An island with no layers passes -1, the bound becomes 0 and the start layer is 0.
    const int32_t start = std::clamp(startLayer, 0, std::max(0, maxLayerListenIdx));
    for (BaseSceneLayerListener* listener : layerChangedListeners)
        if (listener) listener->Init(start, maxLayerListenIdx);

    // The connection is weak on the factory's side: either may go first.
    _factoryConnection.Disconnect();
    if (factoryBuilding)
        _factoryConnection =
            factoryBuilding->OnCarFirstExchanged.Connect(this, &EnvironmentManager::ProcessFactoryCarFirstExchanged);

    // Arrows are not saved. They start hidden and come back only when an event of this session
    // shows them.
    SetArrows(factoryBuildingArrows, false);
    SetArrows(officeBuildingArrows, false);
    SetArrows(monumentBuildingArrows, false);

    if (upgradeBuyZone) upgradeBuyZone->OnBought = [this] { ProcessUpgradeBuildingBought(); };
    // The saved flags alone decide what shows, so a building bought in an earlier session appears
    // without its unlock being replayed.
    ApplyUpgradeStates();
    if (officeBuyZone) officeBuyZone->OnBought = [this] { ProcessOfficeBuildingBought(); };
    ApplyOfficeStates();
    if (monumentBuyZone) monumentBuyZone->OnBought = [this] { ProcessMonumentBuildingBought(); };
    ApplyMonumentStates();
}

void EnvironmentManager::ProcessChangePlatformsLayer(const PlatformLayerChangedSignal& signal) {
    const int32_t layer = std::clamp(signal.LayerIdx, 0, std::max(0, maxLayerListenIdx));
    for (BaseSceneLayerListener* listener : layerChangedListeners)
        if (listener) listener->LayerChanged(layer);
    // The comparison is exact and uses the clamped layer: with a last index of 80, a signal for
    // layer 100 becomes 80 and shows nothing. Once shown, the arrows stay until the purchase or
    // the next Init hides them.
    if (Monument().IsUnlocked() && !Monument().IsBought() && layer == kMonumentArrowsLayer)
        SetArrows(monumentBuildingArrows, true);
}

void EnvironmentManager::ProcessTruckFull() {
    // A full trunk points the player to the factory only while the upgrades building is locked;
    // the first sale hides the arrows again.
    if (!Upgrades().IsUnlocked()) SetArrows(factoryBuildingArrows, true);
}

void EnvironmentManager::ProcessCarUpgraded() {
    // Kept in memory until the upgrade window closes, when ProcessOfficeUnlocked uses it up. An
    // upgrade made after the office is unlocked leaves no mark.
    if (!Office().IsUnlocked()) isFirstUpgradeApplied = true;
}

void EnvironmentManager::ProcessFactoryCarFirstExchanged() {
    _factoryConnection.Disconnect();
    SetArrows(factoryBuildingArrows, false);
    // The factory raises its event once per instance, so it comes again after a reload; the saved
    // flag keeps the signal from firing again once the building is unlocked. The unlock itself
    // waits for the reward claim.
    if (!Upgrades().IsUnlocked() && _signalBus) _signalBus->TryFire(firstExchangeSignal);
}

void EnvironmentManager::ProcessUpgradeUnlocked() {
    // A claim that arrives after the unlock stops here, so the camera move and the analytics event
    // are not repeated.
    if (!_progressionSaveModel || Upgrades().IsUnlocked()) return;
    // Must come before ApplyUpgradeStates, which reads the flag back from the save. The other
    // unlocks and purchases keep the same order.
    _progressionSaveModel->UnlockUpgradeBuilding(LevelIdx());
    ApplyUpgradeStates();
    if (upgradeBuyZone) upgradeBuyZone->ActivateGuideCamera();
    AnalyticsManager::TrackUpgradesBuildingUnlock(LevelIdx());
}

void EnvironmentManager::ProcessOfficeUnlocked() {
    // Closing the window without having upgraded the car leaves the office locked; a later close
    // after an upgrade still unlocks it.
    if (!_progressionSaveModel || Office().IsUnlocked() || !isFirstUpgradeApplied) return;
    isFirstUpgradeApplied = false;
    _progressionSaveModel->UnlockOfficeBuilding(LevelIdx());
    ApplyOfficeStates();
    if (officeBuyZone) officeBuyZone->ActivateGuideCamera();
    AnalyticsManager::TrackOfficeBuildingUnlock(LevelIdx());
}

void EnvironmentManager::ProcessMonumentUnlocked() {
    // No extra condition as for the office: the first close of the office window is enough.
    if (!_progressionSaveModel || Monument().IsUnlocked()) return;
    _progressionSaveModel->UnlockMonumentBuilding(LevelIdx());
    ApplyMonumentStates();
    if (monumentBuyZone) monumentBuyZone->ActivateGuideCamera();
    // These arrows were shown when the office was bought, and closing its window means the player
    // has found it.
    SetArrows(officeBuildingArrows, false);
    AnalyticsManager::TrackMonumentBuildingUnlock(LevelIdx());
}

void EnvironmentManager::ProcessUpgradeBuildingBought() {
    if (upgradeBuyZone) upgradeBuyZone->OnBought = nullptr;
    if (_progressionSaveModel) _progressionSaveModel->SetUpgradeBuildingBought(LevelIdx());
    ApplyUpgradeStates();
    AnalyticsManager::TrackUpgradesBuildingPurchase(LevelIdx());
}

void EnvironmentManager::ProcessOfficeBuildingBought() {
    if (officeBuyZone) officeBuyZone->OnBought = nullptr;
    if (_progressionSaveModel) _progressionSaveModel->SetOfficeBuildingBought(LevelIdx());
    ApplyOfficeStates();
    // Shown after the purchase rather than before it; they stay until the monument is unlocked.
    SetArrows(officeBuildingArrows, true);
    AnalyticsManager::TrackOfficeBuildingPurchase(LevelIdx());
}

void EnvironmentManager::ProcessMonumentBuildingBought() {
    if (monumentBuyZone) monumentBuyZone->OnBought = nullptr;
    AnalyticsManager::TrackMonumentBuildingPurchase(LevelIdx());
    if (_progressionSaveModel) _progressionSaveModel->SetMonumentBuildingBought(LevelIdx());
    // They may have been switched on by the layer change handler while the monument waited for its
    // buyer.
    SetArrows(monumentBuildingArrows, false);
    ApplyMonumentStates();
}

void EnvironmentManager::ApplyStates(const std::vector<EnvironmentObject>& objects, const BuildingProgressionData& data) {
    // For a building that is unlocked but not bought, objects tagged UNLOCKED and NOT_BOUGHT show
    // while LOCKED and BOUGHT ones hide. After the purchase only BOUGHT ones show.
    for (const EnvironmentObject& o : objects)
        if (o.obj) o.obj->SetActive(EnvironmentObject::IsActiveFor(o.state, data.IsUnlocked(), data.IsBought()));
}

void EnvironmentManager::ApplyUpgradeStates() { ApplyStates(upgradeObjects, Upgrades()); }
void EnvironmentManager::ApplyOfficeStates() { ApplyStates(officeObjects, Office()); }
void EnvironmentManager::ApplyMonumentStates() { ApplyStates(monumentObjects, Monument()); }

int32_t EnvironmentManager::LevelIdx() const { return _progressionSaveModel ? _progressionSaveModel->CurrentLevelIdx() : 0; }

// Looked up afresh on each call, so a handler sees what it has just written and a change of the
// current level is followed.
const BuildingProgressionData& EnvironmentManager::Upgrades() const {
    if (!_progressionSaveModel) return kNoBuilding;
    const auto& levels = _progressionSaveModel->LevelsProgressionData();
    const int32_t idx = LevelIdx();
    // With three records, an index of -1 or 3 gives the default record instead of reading outside
    // the list.
    if (idx < 0 || static_cast<size_t>(idx) >= levels.size()) return kNoBuilding;
    return levels[static_cast<size_t>(idx)].UpgradesBuildingProgressionData();
}

const BuildingProgressionData& EnvironmentManager::Office() const {
    if (!_progressionSaveModel) return kNoBuilding;
    const auto& levels = _progressionSaveModel->LevelsProgressionData();
    const int32_t idx = LevelIdx();
    if (idx < 0 || static_cast<size_t>(idx) >= levels.size()) return kNoBuilding;
    return levels[static_cast<size_t>(idx)].OfficeBuildingProgressionData();
}

// Callers here use only the unlocked and bought flags; the count of resources fed is read by
// MonumentBuilding.
const BuildingProgressionData& EnvironmentManager::Monument() const {
    if (!_progressionSaveModel) return kNoMonument;
    const auto& levels = _progressionSaveModel->LevelsProgressionData();
    const int32_t idx = LevelIdx();
    if (idx < 0 || static_cast<size_t>(idx) >= levels.size()) return kNoMonument;
    return levels[static_cast<size_t>(idx)].MonumentBuildingProgressionData();
}

void EnvironmentManager::SetArrows(engine::Node* arrows, bool visible) {
    // Arrow nodes are optional in the scene, so a missing one is skipped.
    if (arrows) arrows->SetActive(visible);
}

} // namespace game
