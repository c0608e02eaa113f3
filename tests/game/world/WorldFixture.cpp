/*
 * Assembles the island that the world tests run on and takes it down again. The constructor works
 * in dependency order: component types, then the catalogue and its configurations, the signal log,
 * the world with its systems, and finally the container that hands these objects to platforms and
 * items. MakeController and Floor then add what a single test needs beneath the island node. The
 * container is given pointers to the fixture's own members and to catalogue assets, so those must
 * outlive the world's nodes.
 */
#include "tests/game/world/WorldFixture.h"

#include "engine/anim/AnimRegistration.h"
#include "engine/content/ContentRegistration.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsRegistration.h"
#include "engine/render/RenderRegistration.h"
#include "engine/tween/TweenSystem.h"
#include "game/economy/ConfigRegistration.h"
#include "game/services/ServicesRegistration.h"
#include "game/world/PlatformBound.h"
#include "game/world/PlatformsController.h"
#include "game/world/WorldRegistration.h"

namespace game::world_test {

WorldFixture::WorldFixture() {
    // Types are registered before the catalogue loads anything, since its assets are built from
    // the types found in this registry.
    engine::RegisterContentTypes(registry);
    engine::RegisterPhysicsComponents(registry);
    engine::RegisterRenderComponents(registry);
    engine::RegisterAnimComponents(registry);
    RegisterConfigTypes(registry);
    RegisterWorldComponents(registry);
    catalogue = std::make_unique<engine::AssetCatalogue>(registry);
    catalogue->Scan(DRILL_CONTENT_DIR); // other folders' duplicate keys do not concern these tests

    gameConfig = &catalogue->Get<GameConfig>("game-config");
    dropConfig = &catalogue->Get<PlatformsDropConfig>("platforms-drop-config");

    bus.Declare<PlatformLayerChangedSignal>();
    bus.Declare<StartDiggingPlatformLayerSignal>();
    bus.Declare<ChangeCarInventoryCountSignal>();
    bus.Declare<CarTruckFullSignal>();
    bus.Declare<CoinPickupSignal>();
    bus.Declare<GemPickupSignal>();
    // The log subscribes before any game object exists, so it also records signals fired while a
    // test sets up its platforms.
    bus.Subscribe<PlatformLayerChangedSignal>(&signals, &SignalLog::Changed);
    bus.Subscribe<StartDiggingPlatformLayerSignal>(&signals, &SignalLog::Digging);
    bus.Subscribe<ChangeCarInventoryCountSignal>(&signals, &SignalLog::Count);
    bus.Subscribe<CarTruckFullSignal>(&signals, &SignalLog::Full);
    bus.Subscribe<CoinPickupSignal>(&signals, &SignalLog::Coin);
    bus.Subscribe<GemPickupSignal>(&signals, &SignalLog::Gem);

    physics = &world.AddSystem(std::make_unique<engine::PhysicsWorld>(), engine::system_order::Physics);
    engine::TweenSystem::Of(world);
    scene = &world.Scenes().CreateScene("Island");
    pool = scene->CreateRoot("Pool")->AddComponent<ObjectPool>();
    island = scene->CreateRoot("Island");

    container = std::make_unique<engine::Container>(&world);
    container->Bind<ObjectPool>().FromInstance(pool);
    container->Bind<engine::SignalBus>().FromInstance(&bus);
    container->Bind<GameDataModel>().FromInstance(&gameModel);
    // The bindings take mutable pointers while the fixture holds its configurations as const; the
    // cast only bridges that, and the object bound is the catalogue's own instance.
    container->Bind<GameConfig>().FromInstance(const_cast<GameConfig*>(gameConfig));
    container->Bind<PlatformsDropConfig>().FromInstance(const_cast<PlatformsDropConfig*>(dropConfig));
    // Bound under the interface, so code that injects it and saves reaches the in-memory override,
    // which counts the write and leaves the disk alone.
    container->Bind<IUserSaveModel>().FromInstance(static_cast<IUserSaveModel*>(&userSave));
    container->Bind<IProgressionSaveModel>().FromInstance(static_cast<IProgressionSaveModel*>(&progression));
    container->Bind<IVibrationManager>().FromInstance(static_cast<IVibrationManager*>(&vibration));
    container->FinishInstallation();
    container->AttachTo(world);
    container->Inject(*pool); // made before the container existed: copies come from it

    // The level data holds no platforms controller yet, so the configuration lookup gives null
    // until MakeController runs.
    level.Initialize(&levelData);
    gameModel.SetLevelController(&level);
}

// Shuts the world down while the members are still alive, so components can reach the bus, pool
// and container as they go. WorldScreenshotTest has already called Shutdown in its TearDown, so a
// second call must do no harm.
WorldFixture::~WorldFixture() { world.Shutdown(); }

PlatformsController& WorldFixture::MakeController(const std::vector<BoundSpec>& bounds, const std::string& configKey,
                                                  int pregenerateLayerCount) {
    // Built inactive so every authored field is in place before Awake reads the template.
    engine::Node* node = island->CreateChild("Platforms");
    node->SetActive(false);
    engine::Node* platforms = node->CreateChild("Container");
    auto* controller = node->AddComponent<PlatformsController>();
    controller->container = platforms;
    controller->pregenerateLayerCount = pregenerateLayerCount;
    controller->platformTemplate.key = "platform";
    // Key and asset are both filled in by hand, because this controller is made in code and no
    // content file resolves the reference.
    controller->platformTemplate.asset = &PrefabOf("platform");
    controller->SetData(&catalogue->Get<LevelPlatformsConfig>(configKey));
    for (size_t i = 0; i < bounds.size(); ++i) {
        engine::Node* b = node->CreateChild("Bound" + std::to_string(i));
        b->SetPosition(bounds[i].centre);
        auto* bound = b->AddComponent<PlatformBound>();
        bound->size = bounds[i].size;
        controller->platformBounds.push_back(bound);
    }
    // Activation must come last: data, template and bounds set after it would be too late for
    // Awake.
    node->SetActive(true);
    levelData.SetPlatformsController(controller);
    return *controller;
}

engine::Node* WorldFixture::Floor(float topY, const engine::Vec3& centre, const engine::Vec3& size) {
    engine::Node* n = island->CreateChild("Floor");
    n->SetLayer(8);
    // The box is centred on its node, so the node sits half a height below the top: topY 0 with
    // the default height of 1 gives y -0.5. The y of `centre` is ignored.
    n->SetPosition({centre.x, topY - size.y * 0.5f, centre.z});
    n->AddComponent<engine::BoxCollider>()->SetSize(size);
    return n;
}

} // namespace game::world_test
