/*
 * Assembles a whole game world in memory and runs worker bots in it. The constructor loads the
 * content, declares the signals, adds the systems, fills the container and registers the level. A
 * test then calls MakeIsland for the dig, factory and path, and after that Hire, because a bot
 * hired earlier gets a null path. Frame and RunUntil advance the simulation, while Heard and Coins
 * let a test read what the bots' deliveries caused.
 */
#pragma once
// A small island for the bot tests: a 3 x 3 dig of two layers whose every
// platform drops a resource, a floor under it, an office and a factory on
// the surface, a ladder down the pit's side and the real bot templates. Bots
// are made through CreateWorkerBot, as the level controller makes them.
//
//   Office(1) ---- LadderTop(3) ---- Fabric(5) [factory]
//                      |
//                 LadderBottom(4), below the last layer
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/EngineTypes.h"
#include "engine/content/AssetCatalogue.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/di/Container.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/Scene.h"
#include "engine/scene/World.h"
#include "engine/signals/SignalBus.h"
#include "engine/tasks/TaskScheduler.h"
#include "engine/tween/TweenSystem.h"
#include "game/GameTypes.h"
#include "game/core/CustomTemplateFactory.h"
#include "game/core/GameDataModel.h"
#include "game/economy/GameConfig.h"
#include "game/economy/buildings/BuildingSignals.h"
#include "game/economy/buildings/FactoryBuilding.h"
#include "game/save/ProgressionSaveModel.h"
#include "game/save/SaveSignals.h"
#include "game/save/UserSaveDecorator.h"
#include "game/save/UserSaveModel.h"
#include "game/services/IVibrationManager.h"
#include "game/services/ObjectPool.h"
#include "game/workers/BotCharacter.h"
#include "game/workers/WorkerBots.h"
#include "game/world/LevelPlatformsConfig.h"
#include "game/world/Platform.h"
#include "game/world/PlatformBound.h"
#include "game/world/PlatformsController.h"
#include "game/world/PlatformsDropConfig.h"
#include "game/world/WorldSignals.h"
#include "game/world/inventory/AInventory.h"
#include "game/world/testing/StandInLevelController.h"
#include "tests/game/workers/PathGraphSupport.h"

namespace game::workers_test {

// Starts from the default data and keeps changes in memory, because Save does nothing.
struct MemoryUserSave : UserSaveModel {
    MemoryUserSave() { InitDefaultData(); }
    void Save() override {}
};
struct MemoryProgressionSave : ProgressionSaveModel {
    MemoryProgressionSave() { InitDefaultData(); }
    void Save() override {}
};
struct NoVibration : IVibrationManager {
    void LightVibrate() override {}
    void MediumVibrate() override {}
    void SoftVibrate() override {}
    void SelectionVibrate() override {}
    void HeavyVibrate() override {}
    void StopAllVibration() override {}
};
// The two counters have different sources: exchanged follows the signal on the bus, firstExchanges
// the factory's own event, which MakeFactory hooks up.
struct Heard {
    int exchanged = 0;
    int firstExchanges = 0;
    void Exchanged(const ResourceItemExchangedSignal&) { ++exchanged; }
};

class BotFixture : public ::testing::Test {
protected:
    // A power of two is exact in binary, so adding up frame times brings no rounding error: 64
    // frames make exactly one second.
    static constexpr float kDt = 1.0f / 64.0f;

    BotFixture() : userSaveDecorator(userSave, &bus, nullptr) {
        // Both sets of types are registered before the catalogue, which works from this registry,
        // reads any content.
        engine::RegisterEngineTypes(registry);
        RegisterGameTypes(registry);
        catalogue = std::make_unique<engine::AssetCatalogue>(registry);
        catalogue->Scan(DRILL_CONTENT_DIR);
        // Every platform drops a resource, so a trunk fills on the first layer.
        catalogue->AddText("bots-test-drops",
                           R"({ "type": "PlatformsDropConfig", "dropItemsDatas": [
                                { "PlatformMaterialType": "Grass", "ItemsWeights": [ { "DropItemType": "Default", "Weight": 1 } ] },
                                { "PlatformMaterialType": "Dirt", "ItemsWeights": [ { "DropItemType": "Default", "Weight": 1 } ] } ] })",
                           "bots-test-drops.json");
        dropConfig = &catalogue->Get<PlatformsDropConfig>("bots-test-drops");
        const GameConfig& content = catalogue->Get<GameConfig>("game-config");
        // Three tables are copied from the content and the bot tiers are put together below. The
        // other fields of config keep their defaults, so a test that depends on one has to set it.
        config.carTierData = content.carTierData;
        config.dropItemDatas = content.dropItemDatas;
        config.botTemplates = content.botTemplates;
        // Gabe: speed 14 -> 6.5 units per second; capacity 3.9 -> 3. Rex: the content's table.
        config.botsTierData = {content.GetBotTierData("Rex"), content.GetBotTierData("Master")};
        BotTierData gabe;
        gabe.botName = "Gabe";
        gabe.upgradeData = {{4, 40, 3.9f, 3, 0}, {14, 140, 5.9f, 5, 100}};
        config.botsTierData.push_back(gabe);

        // The Declare instantiations share one member function type, so a single loop can call
        // them all on the bus. It runs before the subscription below and before the container
        // hands the bus out.
        for (auto declare : {&engine::SignalBus::Declare<PlatformLayerChangedSignal>,
                             &engine::SignalBus::Declare<StartDiggingPlatformLayerSignal>,
                             &engine::SignalBus::Declare<BotProgressionUpdatedSignal>,
                             &engine::SignalBus::Declare<CurrencyChangedSignal>,
                             &engine::SignalBus::Declare<ResourceItemExchangedSignal>,
                             &engine::SignalBus::Declare<CarProgressionUpdatedSignal>,
                             &engine::SignalBus::Declare<ChangeCarInventoryCountSignal>,
                             &engine::SignalBus::Declare<CarTruckFullSignal>,
                             &engine::SignalBus::Declare<CoinPickupSignal>,
                             &engine::SignalBus::Declare<GemPickupSignal>})
            (bus.*declare)();
        bus.Subscribe<ResourceItemExchangedSignal>(&heard, &Heard::Exchanged);

        physics = &world.AddSystem(std::make_unique<engine::PhysicsWorld>(), engine::system_order::Physics);
        // The results of these two calls are not used; they are made for their effect on the
        // world.
        engine::TweenSystem::Of(world);
        engine::TaskScheduler::Of(world);
        scene = &world.Scenes().CreateScene("BotIsland");
        pool = scene->CreateRoot("Pool")->AddComponent<ObjectPool>();
        island = scene->CreateRoot("Island");

        container = std::make_unique<engine::Container>(&world);
        container->Bind<ObjectPool>().FromInstance(pool);
        container->Bind<engine::SignalBus>().FromInstance(&bus);
        container->Bind<GameDataModel>().FromInstance(&gameModel);
        container->Bind<GameConfig>().FromInstance(&config);
        // The catalogue gives out a const reference while the binding takes a mutable pointer,
        // hence the cast.
        container->Bind<PlatformsDropConfig>().FromInstance(const_cast<PlatformsDropConfig*>(dropConfig));
        // The game code gets the decorator, which wraps userSave. The casts here and below make
        // each pointer match the interface it is bound to.
        container->Bind<IUserSaveModel>().FromInstance(static_cast<IUserSaveModel*>(&userSaveDecorator));
        container->Bind<IProgressionSaveModel>().FromInstance(static_cast<IProgressionSaveModel*>(&progression));
        container->Bind<IVibrationManager>().FromInstance(static_cast<IVibrationManager*>(&vibration));
        container->FinishInstallation();
        container->AttachTo(world);
        // The pool was created before the container existed, so it is injected by hand.
        container->Inject(*pool);
        templates = std::make_unique<CustomTemplateFactory>(*container);

        // levelData has no platforms controller yet; MakeIsland supplies it.
        level.Initialize(&levelData);
        gameModel.SetLevelController(&level);
    }
    // Runs before any member is destroyed, so the scene is shut down while the bus, saves, config
    // and container still exist.
    ~BotFixture() override { world.Shutdown(); }

    // The dig: x and z in [-1.5, 1.5], layer 0 centred at y -0.5, layer 1 at -1.5.
    void MakeIsland(bool withOffice = true, bool withFabric = true) {
        engine::Node* node = island->CreateChild("Platforms");
        // Kept inactive until its fields, data and bounds are set, so that activation finds a
        // complete controller.
        node->SetActive(false);
        auto* controller = node->AddComponent<PlatformsController>();
        controller->container = node->CreateChild("Container");
        controller->pregenerateLayerCount = 1;
        controller->platformTemplate.key = "platform";
        controller->platformTemplate.asset = &catalogue->Get<engine::Prefab>("platform");
        controller->SetData(&catalogue->Get<LevelPlatformsConfig>("level-platforms-island-0"));
        engine::Node* b = node->CreateChild("Bound");
        b->SetPosition({0, -1, 0});
        auto* bound = b->AddComponent<PlatformBound>();
        // Centred at y -1 with height 2, the bound spans y -2 to 0, which is two layers of height
        // 1.
        bound->size = {3, 2, 3};
        controller->platformBounds.push_back(bound);
        node->SetActive(true);
        levelData.SetPlatformsController(controller);
        platforms = controller;

        engine::Node* floor = island->CreateChild("Floor");
        floor->SetLayer(8);
        // Centre -2.5 and height 1 put the floor's top at -2, level with the underside of layer 1.
        floor->SetPosition({0, -2.5f, 0});
        floor->AddComponent<engine::BoxCollider>()->SetSize({30, 1, 30});

        MakeFactory();
        engine::Node* pathRoot = island->CreateChild("Path");
        path = std::make_unique<PathBuilder>(*pathRoot);
        PathNode* office = path->Add(1, {-5, 0.5f, 0}, 0, withOffice ? "Office" : "");
        // Both ladder ends stand at x -1.8, 0.3 outside the dig's edge at -1.5. The lower one, at
        // y -2.3, is 0.3 below the floor's top.
        PathNode* top = path->Add(3, {-1.8f, 0.5f, 0}, 1);
        PathNode* bottom = path->Add(4, {-1.8f, -2.3f, 0}, 1);
        PathNode* fabric = path->Add(5, {5, 0.5f, 0}, 0, withFabric ? "Fabric" : "");
        // The extra point lies midway in x, (-5 - 1.8) / 2 = -3.4, but is shifted in z, so it is
        // off the straight line between the nodes. The link to the factory does the same with
        // (-1.8 + 5) / 2 = 1.6.
        path->TwoWay(office, top, {{-3.4f, 0.5f, 0.6f}});
        path->TwoWay(top, bottom);
        path->TwoWay(top, fabric, {{1.6f, 0.5f, 2.2f}});
        // Comes last, once the bounds, floor, factory and path are in place.
        platforms->StartGeneration(0);
    }

    // The factory's unloading zone is a 3 x 2 x 3 box on the surface around Fabric.
    void MakeFactory() {
        engine::Node* node = island->CreateChild("Factory");
        node->SetActive(false);
        node->SetPosition({5, 0, 0});
        engine::Node* hopper = node->CreateChild("Hopper");
        hopper->SetLocalPosition({1.5f, 3, 0});
        factory = node->AddComponent<FactoryBuilding>();
        factory->hopperTransform = hopper;
        factory->OnCarFirstExchanged.Add([this] { ++heard.firstExchanges; });
        auto* zone = node->AddComponent<engine::BoxCollider>();
        zone->SetSize({3, 2, 3});
        // With the node at x 5 the zone covers x 3.5 to 6.5, y 0 to 2 and z -1.5 to 1.5, so the
        // path's Fabric node at (5, 0.5, 0) lies inside it.
        zone->SetCenter({0, 1, 0});
        zone->SetIsTrigger(true);
        node->SetActive(true);
    }

    // The default spawn is on the surface near the office node, off the path itself.
    BotCharacter* Hire(const std::string& name, int tier, const engine::Vec3& spawn = {-6, 0.5f, 2}) {
        return CreateWorkerBot(*templates, config, BotProgressionData(name, tier), path ? path->data : nullptr, *island,
                               spawn);
    }

    void Frame() { world.Frame(kDt); }
    // The limit is simulated seconds: 30 s at 1/64 s is 1920 frames. The condition is tested
    // before each frame and once more after the last, so one that already holds costs no frame and
    // one met by the final frame still counts.
    template <class F> bool RunUntil(F done, float limit = 30.0f) {
        for (int i = 0; i < int(limit / kDt); ++i) {
            if (done()) return true;
            Frame();
        }
        return done();
    }
    // Reads the wrapped save directly, so coins the game adds through the decorator must have
    // reached it to be seen here.
    int32_t Coins() const { return userSave.GetCurrencyAmount(ECurrencyType::Coin); }

    // The order of these members matters. They are built from top to bottom and destroyed in
    // reverse: registry comes before the catalogue that uses it, bus and userSave before the
    // decorator that takes both, and world is destroyed last.
    engine::World world{11};
    engine::ComponentRegistry registry;
    std::unique_ptr<engine::AssetCatalogue> catalogue;
    engine::SignalBus bus;
    Heard heard;
    GameConfig config;
    // Points into the catalogue, so it is valid only as long as that lives.
    const PlatformsDropConfig* dropConfig = nullptr;
    GameDataModel gameModel;
    StandInLevelData levelData;
    StandInLevelController level;
    MemoryUserSave userSave;
    UserSaveDecorator userSaveDecorator;
    MemoryProgressionSave progression;
    NoVibration vibration;
    std::unique_ptr<engine::Container> container;
    std::unique_ptr<CustomTemplateFactory> templates;
    engine::PhysicsWorld* physics = nullptr;
    engine::Scene* scene = nullptr;
    engine::Node* island = nullptr;
    ObjectPool* pool = nullptr;
    // Null until MakeIsland has run, as are factory and path.
    PlatformsController* platforms = nullptr;
    FactoryBuilding* factory = nullptr;
    std::unique_ptr<PathBuilder> path;
};

} // namespace game::workers_test
