#pragma once
// The island's buildings around the real drill car from content: the digging
// world's fixture (saves in memory that count their writes, physics, tweens),
// the car's bindings, a level controller that records what the buildings ask
// of it, and carriers whose trunks are filled with real items.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/physics/BoxCollider.h"
#include "engine/scene/Node.h"
#include "engine/signals/Connection.h"
#include "engine/signals/SignalBus.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"
#include "game/common/WindowSignals.h"
#include "game/economy/buildings/BuildingSignals.h"
#include "game/economy/buildings/BuyZone.h"
#include "game/save/PendingSaveWrites.h"
#include "game/services/PublisherSdk.h"
#include "game/world/drop/ResourceDropItem.h"
#include "tests/game/vehicle/DrillCarFixture.h"
#include "tests/game/world/TestCollector.h"

namespace game::buildings_test {

// What the buildings asked of the level controller.
struct RecordingLevelController : StandInLevelController {
    int upgrades = 0, hiring = 0, map = 0;
    engine::Node* anchor = nullptr;
    void EnterUpgrades(engine::Node& a) override {
        ++upgrades;
        anchor = &a;
    }
    void EnterHiring() override { ++hiring; }
    void EnterMap() override { ++map; }
};

// Every signal of one type raised while it is alive.
template <class T> struct SignalLog {
    std::vector<T> seen;
    engine::ScopedConnection connection;
    explicit SignalLog(engine::SignalBus& bus) : connection(bus.Subscribe<T>(this, &SignalLog::On)) {}
    void On(const T& signal) { seen.push_back(signal); }
};

class BuildingsFixture : public vehicle_test::DrillCarFixture {
protected:
    static constexpr float kDt = 1.0f / 64.0f; // exact in binary: timings add up without drift

    BuildingsFixture() {
        bus.Declare<FirstExchangeSignal>();
        bus.Declare<FirstExchangeRewardClaimSignal>();
        bus.Declare<UpgradesClosedWindowSignal>();
        bus.Declare<OfficeClosedWindowSignal>();
        bus.Declare<CurrencyChangedSignal>();
        bus.Declare<BuyZonePaidSignal>();
        bus.Declare<MonumentFedSignal>();
        container->Bind<PendingSaveWrites>().FromInstance(&pendingWrites);
        controller.Initialize(&levelData);
        gameModel.SetLevelController(&controller);
        PublisherSdk::ClearEvents();
        SpawnCar({0, 0, -20});
    }

    // A component built on an inactive node, injected, then switched on.
    template <class T> T& Build(const std::string& name, engine::Node* parent = nullptr) {
        engine::Node* node = (parent ? parent : island)->CreateChild(name);
        node->SetActive(false);
        return *node->AddComponent<T>();
    }
    template <class T> T& Activate(T& component) {
        container->Inject(component);
        component.GetNode().SetActive(true);
        return component;
    }

    // A zone with a fill, a price text, a guide camera and an animator with the zone's parameters.
    BuyZone& MakeZone(EBuildingType type, int32_t price, const std::string& name = "Zone") {
        BuyZone& zone = Build<BuyZone>(name);
        engine::Node& node = zone.GetNode();
        zone.buildingType = type;
        zone.price = price;
        zone.fillImage = node.CreateChild("Fill")->AddComponent<engine::UiImage>();
        zone.priceText = node.CreateChild("Price")->AddComponent<engine::Text>();
        zone.guideCamera = node.CreateChild("Camera")->AddComponent<engine::VirtualCamera>();
        zone.animator = node.AddComponent<engine::Animator>();
        zone.animator->SetController(&ZoneController());
        return Activate(zone);
    }
    const engine::AnimatorController& ZoneController() {
        if (!zoneController.IsResolved()) {
            zoneController.AddParameter("Bouncing", engine::EAnimatorParameterType::Bool);
            zoneController.AddParameter("Slowdown", engine::EAnimatorParameterType::Float);
            zoneController.AddState("Idle");
            zoneController.Resolve();
        }
        return zoneController;
    }

    engine::Collider& CarCollider() { return *car->GetNode().GetComponent<engine::Collider>(); }
    bool CarInZone() const { return car->MovementData().IsInTriggerZone; }

    // A carrier with `items` resources already in its trunk.
    world_test::TestCollector& Carrier(int items, ECharacterType type = ECharacterType::PlayerCar, int capacity = 12) {
        engine::Node* n = island->CreateChild("Carrier");
        n->SetPosition({4, 0, 0});
        auto* c = n->AddComponent<world_test::TestCollector>(type);
        c->Build(capacity);
        n->AddComponent<engine::BoxCollider>();
        for (int i = 0; i < items; ++i) {
            auto* item = pool->GetOrCreate<ResourceDropItem>(catalogue->Get<engine::Prefab>("drop-item-default"), island);
            item->Init();
            item->GetNode().SetPosition({4, 0, 2});
            item->ProcessTriggerInventoryCollector(*c);
        }
        Run(1.0f); // every item has landed in the trunk
        return *c;
    }
    static engine::Collider& ColliderOf(world_test::TestCollector& c) { return *c.GetNode().GetComponent<engine::Collider>(); }

    void SetIsland(int levelIdx) {
        while (progression.MaxAvailableLevelIdx() < levelIdx) progression.IncrementMaxAvailableLevelIdx();
        progression.SetCurrentLevelIdx(levelIdx);
    }
    const LevelProgressionData& Level() const {
        return progression.LevelsProgressionData()[static_cast<size_t>(progression.CurrentLevelIdx())];
    }
    int32_t Coins() const { return userSave.GetCurrencyAmount(ECurrencyType::Coin); }
    void SetCoins(int32_t coins) { userSave.AddCurrency(ECurrencyType::Coin, coins - Coins(), false); }
    double Now() const { return world.GetTime().UnscaledTime(); }
    void Frame() { world.Frame(kDt); }
    void Run(float seconds) {
        for (int i = 0; i < int(seconds / kDt + 0.5f); ++i) Frame();
    }
    template <class F> bool RunUntil(F done, float limit = 20.0f) {
        for (int i = 0; i < int(limit / kDt); ++i) {
            if (done()) return true;
            Frame();
        }
        return done();
    }
    static std::vector<std::string> SdkIds() {
        std::vector<std::string> ids;
        for (const SdkEvent& e : PublisherSdk::Events()) ids.push_back(e.id);
        return ids;
    }

    PendingSaveWrites pendingWrites{nullptr};
    RecordingLevelController controller;
    engine::AnimatorController zoneController;
};

} // namespace game::buildings_test
