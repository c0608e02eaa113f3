// A warm pool hands out and takes back objects without touching the heap.
#include <benchmark/benchmark.h>

#include "AllocationCounter.h"

#include <atomic>
#include <cstdlib>
#include <new>

#include "engine/content/Prefab.h"
#include "engine/scene/Scene.h"
#include "engine/scene/World.h"
#include "game/services/ObjectPool.h"

namespace {
}


namespace {

struct Item : game::PooledComponent {};

// The warm-up, the allocation reading and the timed loop share one pool, so the loop starts with
// the objects that the warm-up gave back.
void BM_PoolCycle(benchmark::State& state) {
    engine::World world;
    engine::Scene& scene = world.Scenes().CreateScene("Bench");
    engine::Node* poolNode = scene.CreateRoot("Pool");
    engine::Node* holder = scene.CreateRoot("Holder");
    auto* pool = poolNode->AddComponent<game::ObjectPool>();
    engine::Prefab proto;
    // The factory ignores the prefab it receives and builds the node in code, so the empty proto
    // only fills the argument.
    pool->SetTemplateFactory([&](const engine::Prefab&, engine::Node* parent) {
        engine::Node* n = parent->CreateChild("Item");
        n->AddComponent<Item>();
        return n;
    });
    const int batch = static_cast<int>(state.range(0));
    std::vector<Item*> items(static_cast<size_t>(batch));
    // Warm: every list and node has reached its working size.
    for (int round = 0; round < 2; ++round) {
        for (auto& it : items) it = pool->GetOrCreate<Item>(proto, holder);
        for (auto* it : items) it->Dispose();
    }
    long before = bench::Allocations();
    long cycles = 0;
    for (auto _ : state) {
        // The whole batch is taken before any item goes back, so with Arg(64) 64 objects are out
        // at once.
        for (auto& it : items) it = pool->GetOrCreate<Item>(proto, holder);
        for (auto* it : items) it->Dispose();
        cycles += batch;
    }
    // One cycle is one take and one return: 128 allocations over two rounds of 64 would give 1.0.
    // The test for zero avoids a division by zero.
    state.counters["allocs_per_cycle"] =
        cycles ? static_cast<double>(bench::Allocations() - before) / static_cast<double>(cycles) : 0.0;
    state.SetItemsProcessed(cycles);
}

} // namespace

BENCHMARK(BM_PoolCycle)->Arg(1)->Arg(64);
BENCHMARK_MAIN();
