#pragma once
// The island's factory: whoever carries an inventory (the drill car, a worker
// bot) and stands in its trigger volume is unloaded one resource at a time.
// Each item flies into the hopper, presses it and pays coins. Coins are added
// without writing the user document; one delayed, cancellable write follows
// the last landed item (or the carrier leaving), so a full trunk costs one
// file write instead of one per item.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/content/FieldVisitor.h"
#include "engine/scene/Component.h"
#include "engine/signals/Connection.h"
#include "engine/ui/Event.h"
#include "game/save/SaveSignals.h"
#include "game/economy/buildings/BuildingSignals.h"
#include "game/world/inventory/ECharacterType.h"

namespace engine {
class Collider;
class SignalBus;
class Text;
} // namespace engine

namespace game {

class GameConfig;
class IInventoryCollector;
class IProgressionSaveModel;
class IUserSaveModel;

class FactoryBuilding : public engine::Component {
public:
    static constexpr float kSaveDelay = 2.0f;     // seconds of real time after unloading ends
    static constexpr float kHopperRelease = 2.0f; // punch value lost per second
    static constexpr float kHopperFollow = 15.0f; // share of the gap to the target closed per second
    static constexpr float kPunchPerItem = 0.25f;

    engine::Node* factoryTransform = nullptr; // flying items are parented here
    engine::Node* hopperTransform = nullptr;  // bounces; its position is the items' target
    engine::Node* hopperTopPos = nullptr;     // rest position
    engine::Node* hopperBottomPos = nullptr;  // fully pressed position
    float delayBetweenCarUnloading = 0.1f;    // seconds between two items taken from a trunk
    engine::Text* costsLabel = nullptr;       // shows the coins paid per item

    // Raised once per factory instance, when the first item from a carrier that
    // is not a bot lands. The environment manager decides whether it matters.
    engine::Event<> OnCarFirstExchanged;

    void UpdateCosts();
    void ExchangeResource(int32_t count, bool isPlayer);
    void PunchHopper();

    int32_t CostsPerResource() const { return costsPerResource; }
    float HopperPunchValue() const { return hopperPunchValue; }
    bool HasUnloadedItems() const { return hasUnloadedItems; }
    bool FirstCarExchanged() const { return firstCarExchanged; }
    int32_t ItemsInFlight() const { return itemsInFlight; }
    // Carriers inside the volume, in order of entry; only the first is unloaded.
    const std::vector<IInventoryCollector*>& Collectors() const { return collectors; }
    IInventoryCollector* Car() const { return car; }

    void Inject(engine::Resolver& r) override;
    void DescribeFields(engine::FieldVisitor& f) override;
    void Awake() override;
    void Update() override;
    void OnDisable() override;
    void OnDestroy() override;
    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;

private:
    // The carrier a collider belongs to; null for anything else, including the
    // items riding in a trunk (their colliders sit under the carrier's node).
    static IInventoryCollector* CollectorOf(engine::Collider& other);
    void UpdateHopper(float dt);
    void UnloadFirstCollector(float dt);
    // The carrier's type is noted at the pop: a bot may be gone by the landing.
    void CompleteItem(ECharacterType carrierType, int32_t countAtPop);
    void RestartDelayedSave();
    void CancelDelayedSave();
    // Writes the wallet once the delayed write is due (real time).
    void SaveWhenDue();
    void SetCarInZone(IInventoryCollector* collector, bool value);

    IUserSaveModel* _userSaveModel = nullptr;
    IProgressionSaveModel* _progressionSaveModel = nullptr;
    const GameConfig* _gameConfig = nullptr;
    engine::SignalBus* _signalBus = nullptr;

    float hopperPunchValue = 0;
    float carUnloadingTimer = 0;
    bool hasUnloadedItems = false;
    // Real time (the world's unscaled clock) the delayed write is due at; below
    // zero when none waits. A plain deadline checked each update: a restart
    // costs no task or cancellation state on the heap.
    double saveDueAt = -1;
    std::vector<IInventoryCollector*> collectors;
    // Every collider inside the volume with the carrier it belonged to on
    // entry: a car with several colliders leaves when the last one does, and a
    // carrier that is being destroyed (its components no longer found) still
    // leaves the queue when its colliders go.
    struct Contact {
        engine::Collider* collider;
        IInventoryCollector* collector;
    };
    std::vector<Contact> contacts;
    int32_t costsPerResource = 0;
    // Items taken from a trunk that have not reached the hopper yet, and items
    // paid before they landed (the factory was switched off while they flew:
    // the game closing, the island left); a late landing of those pays nothing.
    int32_t itemsInFlight = 0;
    int32_t itemsPaidAhead = 0;
    ResourceItemExchangedSignal resourceItemExchangedSignal{};
    IInventoryCollector* car = nullptr;
    bool firstCarExchanged = false;
    engine::ScopedConnection _carProgressionUpdated;
};

} // namespace game
