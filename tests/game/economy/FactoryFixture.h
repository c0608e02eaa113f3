/*
 * Builds a small world in which a factory can be run frame by frame and its effects recorded. The
 * constructor wires the content catalogue, signals, saves, physics and container, then a test
 * picks a price with SetIsland, calls MakeFactory, loads collectors with Carrier and steps time
 * with Frame or RunUntil. The factory's coin changes go through the decorator, which announces
 * them on the bus and passes them to the counting save. MakeFactory adds no trigger collider, so
 * tests report entering and leaving themselves.
 */
#pragma once
// A factory on a bare island: the real drop item templates from content, a
// container with in-memory save documents that count their writes, a money
// tier table the tests choose, and collectors that are filled by letting real
// items fly into their trunks.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/content/AssetCatalogue.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/di/Container.h"
#include "engine/physics/BoxCollider.h"
#include "engine/EngineTypes.h"
#include "game/GameTypes.h"
#include "engine/physics/PhysicsRegistration.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/RenderRegistration.h"
#include "engine/scene/Scene.h"
#include "engine/scene/World.h"
#include "engine/signals/SignalBus.h"
#include "engine/tasks/TaskScheduler.h"
#include "engine/tween/TweenSystem.h"
#include "engine/ui/Text.h"
#include "game/save/SaveSignals.h"
#include "game/world/WorldSignals.h"
#include "game/economy/buildings/BuildingSignals.h"
#include "game/economy/GameConfig.h"
#include "game/economy/buildings/FactoryBuilding.h"
#include "game/save/ProgressionSaveModel.h"
#include "game/save/UserSaveDecorator.h"
#include "game/save/UserSaveModel.h"
#include "game/services/ObjectPool.h"
#include "game/world/drop/ResourceDropItem.h"
#include "tests/game/world/TestCollector.h"

namespace game::factory_test {

using world_test::TestCollector;

// The user document in memory; every write is counted with the clock's real time.
struct CountingUserSave : UserSaveModel {
    // Keeps a reference to the world and reads its clock at each Save, so the world must outlive
    // this object.
    explicit CountingUserSave(const engine::World& w) : world(w) { InitDefaultData(); }
    // Does not call the base class: a write leaves a timestamp and nothing else.
    void Save() override { writes.push_back(world.GetTime().UnscaledTime()); }
    const engine::World& world;
    std::vector<double> writes;
};
// Progression that lives only in memory, where saving does nothing.
struct MemoryProgressionSave : ProgressionSaveModel {
    MemoryProgressionSave() { InitDefaultData(); }
    void Save() override {}
};

// What the factory announced, in order.
struct FactorySignals {
    std::vector<int32_t> exchanged;     // ResourceItemExchangedSignal values
    std::vector<int32_t> balances;      // CurrencyChangedSignal totals
    int firstExchanges = 0;             // OnCarFirstExchanged raises
    void Exchanged(const ResourceItemExchangedSignal& s) { exchanged.push_back(s.Value); }
    void Currency(const CurrencyChangedSignal& s) { balances.push_back(s.TotalAmount); }
};

class FactoryFixture : public ::testing::Test {
protected:
    static constexpr float kDt = 1.0f / 64.0f; // exact in binary: timings add up without drift

    // The order matters: types are registered before the catalogue scans content, signals are
    // declared before anything subscribes, and the pool exists before it is bound.
    FactoryFixture() : userSave(world) {
        engine::RegisterEngineTypes(registry);
        game::RegisterGameTypes(registry);
        catalogue = std::make_unique<engine::AssetCatalogue>(registry);
        catalogue->Scan(DRILL_CONTENT_DIR);

        // Three tiers, so the valid indices are 0 to 2. The first number of each entry is the coin
        // value that the price tests round down.
        gameConfig.carTierData.coinsPerUnitData = {{1.0f, 1, 0}, {1.5f, 2, 50}, {3.5f, 3, 100}};

        bus.Declare<CarProgressionUpdatedSignal>();
        bus.Declare<ResourceItemExchangedSignal>();
        bus.Declare<CurrencyChangedSignal>();
        bus.Declare<ChangeCarInventoryCountSignal>();
        bus.Declare<CarTruckFullSignal>();
        bus.Subscribe<ResourceItemExchangedSignal>(&seen, &FactorySignals::Exchanged);
        bus.Subscribe<CurrencyChangedSignal>(&seen, &FactorySignals::Currency);
        // Stands between the factory and the counting save, and gets the bus so that balance
        // changes are announced.
        userSaveDecorator = std::make_unique<UserSaveDecorator>(userSave, &bus, nullptr);

        world.AddSystem(std::make_unique<engine::PhysicsWorld>(), engine::system_order::Physics);
        // The results are dropped: both calls are made for their effect on the world, before any
        // factory or item exists.
        engine::TweenSystem::Of(world);
        engine::TaskScheduler::Of(world);
        scene = &world.Scenes().CreateScene("Island");
        pool = scene->CreateRoot("Pool")->AddComponent<ObjectPool>();
        island = scene->CreateRoot("Island");

        container = std::make_unique<engine::Container>(&world);
        container->Bind<ObjectPool>().FromInstance(pool);
        container->Bind<engine::SignalBus>().FromInstance(&bus);
        container->Bind<GameConfig>().FromInstance(&gameConfig);
        // Binds the decorator and not the bare save. With the bare save, coins would still add up
        // but no balance would be recorded.
        container->Bind<IUserSaveModel>().FromInstance(userSaveDecorator.get());
        container->Bind<IProgressionSaveModel>().FromInstance(static_cast<IProgressionSaveModel*>(&progression));
        container->FinishInstallation();
        container->AttachTo(world);
        // The pool was created before the container was attached to the world, so it is injected
        // by hand.
        container->Inject(*pool);
    }
    // The world is declared first and would be destroyed last, after the bus, saves and container
    // its components use. Shutting it down here ends them while those still exist.
    ~FactoryFixture() override { world.Shutdown(); }

    // A factory at the origin whose hopper rests at y 3 and is fully pressed at y 2.
    FactoryBuilding& MakeFactory() {
        engine::Node* node = island->CreateChild("Factory");
        // Kept inactive until every reference and the listener are set, so the factory does not
        // start half wired.
        node->SetActive(false);
        engine::Node* hopper = node->CreateChild("Hopper");
        hopper->SetLocalPosition({0, 3, 0});
        engine::Node* top = node->CreateChild("HopperTop");
        top->SetLocalPosition({0, 3, 0});
        engine::Node* bottom = node->CreateChild("HopperBottom");
        bottom->SetLocalPosition({0, 2, 0});
        // Points at the sign of the factory made last; a second MakeFactory replaces it.
        label = node->CreateChild("Label")->AddComponent<engine::Text>();
        auto* factory = node->AddComponent<FactoryBuilding>();
        factory->factoryTransform = node;
        factory->hopperTransform = hopper;
        factory->hopperTopPos = top;
        factory->hopperBottomPos = bottom;
        factory->costsLabel = label;
        factory->OnCarFirstExchanged.Add([this] { ++seen.firstExchanges; });
        node->SetActive(true);
        return *factory;
    }

    // A carrier 4 units from the factory with `items` resources already in its trunk.
    TestCollector& Carrier(int items, ECharacterType type = ECharacterType::PlayerCar, int capacity = 12) {
        // Each item is placed near the carrier and handed to it as a pickup, so the trunk is
        // filled by the game's own path.
        engine::Node* n = island->CreateChild("Carrier");
        n->SetPosition({4, 0, 0});
        auto* c = n->AddComponent<TestCollector>(type);
        c->Build(capacity);
        collider = n->AddComponent<engine::BoxCollider>();
        for (int i = 0; i < items; ++i) {
            auto* item = pool->GetOrCreate<ResourceDropItem>(catalogue->Get<engine::Prefab>("drop-item-default"), island);
            item->Init();
            item->GetNode().SetPosition({4, 0, 2});
            item->ProcessTriggerInventoryCollector(*c);
        }
        // This second passes for the whole world: a factory made earlier keeps running and pending
        // delays move on, so take start times after this call.
        world.Advance(1.0f, kDt); // every item has landed in the trunk
        return *c;
    }
    // Looks only at the collector's own node and does not check the result, so the node must hold
    // a collider itself.
    static engine::Collider& ColliderOf(TestCollector& c) { return *c.GetNode().GetComponent<engine::Collider>(); }

    // Opens islands one at a time until levelIdx is available, then selects it. The car data is
    // new apart from its money tier, so upgrades set earlier for that island are replaced.
    void SetIsland(int levelIdx, int moneyTier) {
        while (progression.MaxAvailableLevelIdx() < levelIdx) progression.IncrementMaxAvailableLevelIdx();
        progression.SetCurrentLevelIdx(levelIdx);
        CarProgressionData car;
        car.CostsPerUnitTier = moneyTier;
        progression.UpdateLevelCarData(levelIdx, car);
    }

    int32_t Coins() const { return userSave.GetCurrencyAmount(ECurrencyType::Coin); }
    // The same clock that stamps the writes, so the two can be subtracted directly.
    double Now() const { return world.GetTime().UnscaledTime(); }
    void Frame() { world.Frame(kDt); }
    // Frames until `done` holds (at most `limit` seconds); false on timeout.
    template <class F> bool RunUntil(F done, float limit = 10.0f) {
        // Checks before each frame, so a condition that already holds costs no time and Now()
        // afterwards is the frame where it was first seen. The default limit gives 10 * 64 = 640
        // frames, with one last check after them.
        for (int i = 0; i < int(limit / kDt); ++i) {
            if (done()) return true;
            Frame();
        }
        return done();
    }

    // Members are destroyed in reverse order, so each one here must come after those it refers to:
    // the save after the world, the decorator after the save and the bus, the container after what
    // is bound in it.
    engine::World world{7};
    engine::ComponentRegistry registry;
    std::unique_ptr<engine::AssetCatalogue> catalogue;
    engine::SignalBus bus;
    FactorySignals seen;
    GameConfig gameConfig;
    CountingUserSave userSave;
    std::unique_ptr<UserSaveDecorator> userSaveDecorator;
    MemoryProgressionSave progression;
    std::unique_ptr<engine::Container> container;
    // Plain pointers into the world, which owns the objects; they are not valid after Shutdown.
    engine::Scene* scene = nullptr;
    engine::Node* island = nullptr;
    ObjectPool* pool = nullptr;
    engine::Text* label = nullptr;
    engine::Collider* collider = nullptr;
};

} // namespace game::factory_test
