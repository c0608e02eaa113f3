#include "game/economy/buildings/FactoryBuilding.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <limits>
#include <string>

#include "engine/core/Log.h"
#include "engine/di/Resolver.h"
#include "engine/physics/Collider.h"
#include "engine/scene/Node.h"
#include "engine/scene/World.h"
#include "engine/signals/SignalBus.h"
#include "engine/ui/Text.h"
#include "game/economy/GameConfig.h"
#include "game/economy/buildings/CarTriggerZone.h"
#include "game/save/IProgressionSaveModel.h"
#include "game/save/IUserSaveModel.h"
#include "game/world/drop/ResourceDropItem.h"
#include "game/world/inventory/AInventory.h"
#include "game/world/inventory/IInventoryCollector.h"

namespace game {

void FactoryBuilding::Inject(engine::Resolver& r) {
    _userSaveModel = &r.Resolve<IUserSaveModel>();
    _progressionSaveModel = &r.Resolve<IProgressionSaveModel>();
    _gameConfig = &r.Resolve<GameConfig>();
    _signalBus = &r.Resolve<engine::SignalBus>();
}

void FactoryBuilding::DescribeFields(engine::FieldVisitor& f) {
    f("factoryTransform", factoryTransform);
    f("hopperTransform", hopperTransform);
    f("hopperTopPos", hopperTopPos);
    f("hopperBottomPos", hopperBottomPos);
    f("delayBetweenCarUnloading", delayBetweenCarUnloading);
    f("costsLabel", costsLabel);
}

void FactoryBuilding::Awake() {
    if (!factoryTransform) factoryTransform = &GetNode();
    if (_signalBus && !_carProgressionUpdated)
        _carProgressionUpdated = _signalBus->Subscribe<CarProgressionUpdatedSignal>(this, &FactoryBuilding::UpdateCosts);
    UpdateCosts();
}

void FactoryBuilding::OnDestroy() {
    CancelDelayedSave();
}

void FactoryBuilding::OnDisable() {
    CancelDelayedSave();
    // Items on their way to the hopper have left their trunk: they are sold
    // whether or not they get to land (closing the game or leaving the island
    // mid-sale takes them with the island).
    if (itemsInFlight > 0) {
        ExchangeResource(itemsInFlight, false);
        itemsPaidAhead += itemsInFlight;
        itemsInFlight = 0;
    }
    // The pending write is dropped with the factory (island unload, pause of the
    // scene); coins already paid must not wait for somebody else's write, which
    // may never come before the game is closed.
    if (hasUnloadedItems && _userSaveModel) {
        _userSaveModel->Save();
        hasUnloadedItems = false;
    }
    SetCarInZone(car, false);
    car = nullptr;
    collectors.clear();
    contacts.clear();
}

void FactoryBuilding::UpdateCosts() {
    int32_t tier = 0;
    int32_t levelIdx = 0;
    if (_progressionSaveModel) {
        levelIdx = _progressionSaveModel->CurrentLevelIdx();
        const auto& levels = _progressionSaveModel->LevelsProgressionData();
        if (levelIdx >= 0 && static_cast<size_t>(levelIdx) < levels.size())
            tier = levels[static_cast<size_t>(levelIdx)].CarData().CostsPerUnitTier;
        else
            engine::Log::Warning("FactoryBuilding: no progression record for island " + std::to_string(levelIdx) +
                                     "; paying the first money tier",
                                 this);
    }
    const float realVal = _gameConfig ? _gameConfig->GetCoinsPerUnitBy(tier).RealVal : 0.0f;
    // Single precision on purpose: the coin pickups in the car round the same sum.
    costsPerResource = static_cast<int32_t>(std::floor(realVal + static_cast<float>(levelIdx)));
    if (costsLabel) costsLabel->SetText(std::to_string(costsPerResource));
}

void FactoryBuilding::ExchangeResource(int32_t count, bool isPlayer) {
    if (count <= 0) return;
    hasUnloadedItems = true;
    const int32_t coins = count * costsPerResource;
    if (_userSaveModel) _userSaveModel->AddCurrency(ECurrencyType::Coin, coins, false);
    if (isPlayer && _signalBus) {
        resourceItemExchangedSignal.Value = coins;
        _signalBus->TryFire(resourceItemExchangedSignal);
    }
}

void FactoryBuilding::PunchHopper() { hopperPunchValue = std::min(1.0f, hopperPunchValue + kPunchPerItem); }

void FactoryBuilding::Update() {
    const float dt = GetWorld().GetTime().DeltaTime();
    UpdateHopper(dt);
    if (!collectors.empty()) UnloadFirstCollector(dt);
    SaveWhenDue();
}

void FactoryBuilding::UpdateHopper(float dt) {
    hopperPunchValue = std::clamp(hopperPunchValue - kHopperRelease * dt, 0.0f, 1.0f);
    if (!hopperTransform || !hopperTopPos || !hopperBottomPos) return;
    const engine::Vec3 top = hopperTopPos->Position();
    const engine::Vec3 target = top + (hopperBottomPos->Position() - top) * hopperPunchValue;
    const engine::Vec3 current = hopperTransform->Position();
    hopperTransform->SetPosition(current + (target - current) * std::clamp(kHopperFollow * dt, 0.0f, 1.0f));
}

void FactoryBuilding::UnloadFirstCollector(float dt) {
    if (carUnloadingTimer >= delayBetweenCarUnloading) {
        carUnloadingTimer = 0;
        IInventoryCollector* collector = collectors.front();
        AInventory& inventory = collector->GetInventory();
        const int32_t count = inventory.Count();
        // Nothing left: the carrier keeps its place at the head of the queue
        // until it leaves, and the timer stays at zero for this frame.
        if (count == 0) return;
        if (ResourceDropItem* item = inventory.Pop()) {
            hasUnloadedItems = true;
            ++itemsInFlight;
            const ECharacterType type = collector->CharacterType();
            const engine::Vec3 hopper = hopperTransform ? hopperTransform->Position() : GetNode().Position();
            // Items still flying when the factory goes complete without it.
            // The item comes back as the argument: the callable stays small enough
            // for std::function to hold it without the heap.
            item->DropToFactory(*factoryTransform, hopper,
                                [self = engine::HandleOf(*this), type, count](ResourceDropItem& arrived) {
                                    if (FactoryBuilding* factory = self.Get()) factory->CompleteItem(type, count);
                                    arrived.Dispose();
                                });
        }
    }
    carUnloadingTimer += dt;
}

void FactoryBuilding::CompleteItem(ECharacterType carrierType, int32_t countAtPop) {
    const bool isPlayer = carrierType != ECharacterType::Bot;
    if (!firstCarExchanged && isPlayer) {
        firstCarExchanged = true;
        OnCarFirstExchanged.Invoke();
    }
    PunchHopper();
    if (itemsPaidAhead > 0) {
        --itemsPaidAhead;
    } else {
        if (itemsInFlight > 0) --itemsInFlight;
        ExchangeResource(1, isPlayer);
    }
    if (countAtPop == 1) RestartDelayedSave();
}

void FactoryBuilding::RestartDelayedSave() {
    CancelDelayedSave();
    // Nothing paid since the last write: nothing to wait for. Disable and
    // destroy cancel a waiting write.
    if (!hasUnloadedItems) return;
    saveDueAt = GetWorld().GetTime().UnscaledTime() + double(kSaveDelay);
}

void FactoryBuilding::CancelDelayedSave() { saveDueAt = -1; }

void FactoryBuilding::SaveWhenDue() {
    constexpr double kTimeEpsilon = 1e-5; // as the task scheduler's waits
    if (saveDueAt < 0 || GetWorld().GetTime().UnscaledTime() + kTimeEpsilon < saveDueAt) return;
    saveDueAt = -1;
    // A failing write is logged and the game goes on, as a background task's would.
    try {
        if (_userSaveModel) _userSaveModel->Save();
        hasUnloadedItems = false;
    } catch (const std::exception& e) {
        engine::Log::Error(std::string("FactoryBuilding: the delayed wallet write failed: ") + e.what());
    }
}

IInventoryCollector* FactoryBuilding::CollectorOf(engine::Collider& other) { return InventoryCollectorOf(other); }

void FactoryBuilding::OnTriggerEnter(engine::Collider& other) {
    for (const Contact& c : contacts)
        if (c.collider == &other) return;
    IInventoryCollector* collector = CollectorOf(other);
    if (!collector) return;
    contacts.push_back({&other, collector});
    if (std::find(collectors.begin(), collectors.end(), collector) != collectors.end()) return;
    // The first item goes on the next frame.
    carUnloadingTimer = std::numeric_limits<float>::max();
    collectors.push_back(collector);
    if (collector->CharacterType() == ECharacterType::PlayerCar) {
        car = collector;
        SetCarInZone(car, true);
    }
}

void FactoryBuilding::OnTriggerExit(engine::Collider& other) {
    auto contact = std::find_if(contacts.begin(), contacts.end(), [&](const Contact& c) { return c.collider == &other; });
    if (contact == contacts.end()) return;
    IInventoryCollector* collector = contact->collector;
    contacts.erase(contact);
    for (const Contact& c : contacts)
        if (c.collector == collector) return; // another of its colliders is still inside
    auto it = std::find(collectors.begin(), collectors.end(), collector);
    if (it == collectors.end()) return;
    carUnloadingTimer = 0;
    collectors.erase(it);
    RestartDelayedSave();
    if (collector == car) {
        // A car that is being destroyed no longer answers as a car.
        if (!other.GetNode().IsDestroyed()) SetCarInZone(car, false);
        car = nullptr;
    }
}

void FactoryBuilding::SetCarInZone(IInventoryCollector* collector, bool value) {
    if (collector) SetCarTriggerZone(*collector, value);
}

} // namespace game
