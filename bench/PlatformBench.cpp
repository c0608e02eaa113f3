// Digging through an 8 x 8 island: every iteration breaks the whole active
// layer, which generates one more layer from the pool, activates the next and
// lets the broken platforms switch off and go back to the pool. Reports the
// time per layer and the heap allocations per layer once warm (targets: under
// 200 us and zero allocations).
#include <benchmark/benchmark.h>

#include "AllocationCounter.h"

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <new>

#include "engine/content/AssetCatalogue.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/content/Prefab.h"
#include "engine/core/Log.h"
#include "engine/di/Container.h"
#include "engine/EngineTypes.h"
#include "engine/physics/BulletMemory.h"
#include "engine/physics/PhysicsRegistration.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/RenderRegistration.h"
#include "engine/scene/Scene.h"
#include "engine/scene/World.h"
#include "engine/signals/SignalBus.h"
#include "engine/tween/TweenSystem.h"
#include "game/GameTypes.h"
#include "game/core/GameDataModel.h"
#include "game/world/WorldSignals.h"
#include "game/economy/GameConfig.h"
#include "game/services/ObjectPool.h"
#include "game/world/LevelPlatformsConfig.h"
#include "game/world/Platform.h"
#include "game/world/PlatformBound.h"
#include "game/world/PlatformsController.h"
#include "game/world/PlatformsDropConfig.h"
#include "game/world/PlatformsLayer.h"
#include "game/world/testing/StandInLevelController.h"

namespace {
// operator new, and what Bullet took from the system allocator (it allocates through its own hooks).
long HeapBlocks() { return bench::Allocations() + long(engine::bullet_memory::SystemBlocks()); }
} // namespace


namespace {

using namespace game;

// Platforms carry nothing here: items live on after their platform (they wait
// to be collected), so they would measure the collector, not the layers.
constexpr const char* kNothingDrops = R"({ "type": "PlatformsDropConfig", "dropItemsDatas": [] })";

// The platform reduced to what the layer logic needs: block, trigger and floor.
// Against the authored template it shows what the looks (dust, broken pieces,
// their animators) cost per layer.
constexpr const char* kBareBlock = R"({ "type": "Prefab", "root": { "name": "Platform",
  "components": [ { "type": "Platform", "solidCubeMeshRenderer": "Block:MeshRenderer",
    "triggerCollider": "Trigger:BoxCollider", "landCollider": "Land:BoxCollider" } ],
  "children": [
    { "name": "Block", "components": [ { "type": "MeshRenderer", "mesh": { "shape": "BevelledBox" },
        "materials": ["world-platform-dirt-inactive"] } ] },
    { "name": "Trigger", "layer": 6, "components": [ { "type": "BoxCollider", "isTrigger": true, "enabled": false } ] },
    { "name": "Land", "layer": 8, "components": [ { "type": "BoxCollider" } ] } ] } })";

// One island: real platform template and island configuration, the pool, physics and tweens.
struct Island {
    engine::ComponentRegistry registry;
    std::unique_ptr<engine::AssetCatalogue> catalogue;
    engine::SignalBus bus;
    GameDataModel gameModel;
    StandInLevelData levelData;
    StandInLevelController level;
    engine::World world;
    engine::PhysicsWorld* physics = nullptr;
    std::unique_ptr<engine::Container> container;
    ObjectPool* pool = nullptr;
    PlatformsController* controller = nullptr;
    int changes = 0;

    void Changed(const PlatformLayerChangedSignal&) { ++changes; }

    explicit Island(const char* templateKey = "platform") {
        engine::RegisterEngineTypes(registry);
        game::RegisterGameTypes(registry);
        catalogue = std::make_unique<engine::AssetCatalogue>(registry);
        catalogue->Scan(DRILL_CONTENT_DIR);
        catalogue->AddText("bench-nothing-drops", kNothingDrops);
        catalogue->AddText("bench-bare-platform", kBareBlock);
        bus.Declare<PlatformLayerChangedSignal>();
        bus.Declare<StartDiggingPlatformLayerSignal>();
        bus.Subscribe<PlatformLayerChangedSignal>(this, &Island::Changed);

        physics = &world.AddSystem(std::make_unique<engine::PhysicsWorld>(), engine::system_order::Physics);
        engine::TweenSystem::Of(world).Reserve(512);
        engine::Scene& scene = world.Scenes().CreateScene("Island");
        pool = scene.CreateRoot("Pool")->AddComponent<ObjectPool>();
        container = std::make_unique<engine::Container>(&world);
        container->Bind<engine::SignalBus>().FromInstance(&bus);
        container->Bind<GameDataModel>().FromInstance(&gameModel);
        container->Bind<ObjectPool>().FromInstance(pool);
        container->Bind<GameConfig>().FromInstance(&catalogue->Get<GameConfig>("game-config"));
        container->FinishInstallation();
        container->AttachTo(world);
        container->Inject(*pool);
        level.Initialize(&levelData);
        gameModel.SetLevelController(&level);

        engine::Node* node = scene.CreateRoot("Platforms");
        node->SetActive(false);
        controller = node->AddComponent<PlatformsController>();
        controller->container = node->CreateChild("Container");
        controller->pregenerateLayerCount = 1;
        controller->platformTemplate.key = templateKey;
        controller->platformTemplate.asset = &catalogue->Get<engine::Prefab>(templateKey);
        controller->SetData(&catalogue->Get<LevelPlatformsConfig>("level-platforms-island-0"));
        engine::Node* b = node->CreateChild("Bound");
        b->SetPosition({0, -50, 0});
        auto* bound = b->AddComponent<PlatformBound>();
        bound->size = {8, 100, 8};
        controller->platformBounds.push_back(bound);
        node->SetActive(true);
        controller->SetServices(&bus, pool, &catalogue->Get<PlatformsDropConfig>("bench-nothing-drops"));
        levelData.SetPlatformsController(controller);
        controller->StartGeneration(0);
    }

    // Breaks the active layer and lets its platforms switch off and return to
    // the pool: one layer generated and one cleared. The tweens (the colour
    // fades and the real-time switch-offs) are advanced directly, so the 35
    // physics steps a 0.7 s frame would run are not counted as layer work;
    // BM_IslandFrame measures a frame on its own. The physics world does sync
    // once: the new layer's colliders take their place as the next step would
    // have them do.
    void DigOneLayer() {
        controller->DebugDestructActiveLayer();
        physics->SyncTransforms();
        engine::TweenSystem::Of(world).Update(0.7f, 0.7f);
    }
};

constexpr int kWarmLayers = 100;

// DRILL_BENCH_LAYERS shortens the run for profiling.
const int kLayersPerRun = std::getenv("DRILL_BENCH_LAYERS") ? std::atoi(std::getenv("DRILL_BENCH_LAYERS")) : 1000;

void GenerateAndClearLayers(benchmark::State& state, const char* templateKey) {
    Island island(templateKey);
    // Warm: pool, tween slots, event lists and Bullet's free lists at their
    // working size, with every platform through a few lives.
    for (int i = 0; i < kWarmLayers; ++i) island.DigOneLayer();
    long layers = 0;
    const long before = HeapBlocks();
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        for (int i = 0; i < kLayersPerRun; ++i) island.DigOneLayer();
        layers += kLayersPerRun;
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    const long allocations = HeapBlocks() - before;
    state.counters["us_per_layer"] = seconds * 1e6 / double(layers);
    state.counters["allocs_per_layer"] = double(allocations) / double(layers);
    state.counters["pooled_platforms"] =
        double(island.pool->FreeCount(*island.controller->platformTemplate) +
               island.pool->UsedCount(*island.controller->platformTemplate));
    state.counters["depth"] = island.controller->CurrentLayer();
    if (island.changes != layers + kWarmLayers) state.SkipWithError("a layer did not clear");
}
void BM_GenerateAndClearLayers8x8(benchmark::State& state) { GenerateAndClearLayers(state, "platform"); }
void BM_GenerateAndClearLayers8x8_BareBlock(benchmark::State& state) {
    GenerateAndClearLayers(state, "bench-bare-platform");
}
BENCHMARK(BM_GenerateAndClearLayers8x8)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_GenerateAndClearLayers8x8_BareBlock)->Unit(benchmark::kMillisecond)->Iterations(1);

// One 60 fps frame of the island while digging: an active and a waiting 8 x 8
// layer (128 platforms with their colliders), one platform broken per frame.
void BM_IslandFrameWhileDigging(benchmark::State& state) {
    Island island;
    for (int i = 0; i < kWarmLayers; ++i) island.DigOneLayer();
    const long before = HeapBlocks();
    long frames = 0;
    for (auto _ : state) {
        auto& active = island.controller->GetCurrentLayerPlatforms();
        if (!active.empty()) active.back()->Destruct(false);
        island.world.Frame(1.0f / 60.0f);
        ++frames;
    }
    state.counters["allocs_per_frame"] = double(HeapBlocks() - before) / double(frames);
}
BENCHMARK(BM_IslandFrameWhileDigging)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
