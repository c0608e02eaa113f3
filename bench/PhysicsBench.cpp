// Physics cost on a world like a deeply dug island: 2 000 static platform
// blocks, 100 trigger volumes, 200 dynamic items, 10 moving kinematic bodies.
// Targets: a fixed step under 1 ms, a raycast under 5 us; colliders switched
// off and on (pooled platforms) without heap allocations once warm.
#include <benchmark/benchmark.h>

#include "AllocationCounter.h"

#include <atomic>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <new>
#include <vector>

#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/physics/BulletMemory.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/scene/Scene.h"
#include "engine/scene/World.h"

namespace {
// operator new, and what Bullet took from the system allocator (it allocates through its own hooks).
long HeapBlocks() { return bench::Allocations() + long(engine::bullet_memory::SystemBlocks()); }
} // namespace

using namespace engine;


namespace {

struct Island {
    World world;
    PhysicsWorld* physics = nullptr;
    std::vector<Rigidbody*> movers;
    std::vector<Rigidbody*> items;
    int step = 0;

    Island() {
        physics = &world.AddSystem(std::make_unique<PhysicsWorld>(), system_order::Physics);
        Scene& scene = world.Scenes().CreateScene("Island");
        Random random(42);
        // 20 x 20 blocks per layer, 5 layers: 2 000 static boxes on the ground layer.
        for (int layer = 0; layer < 5; ++layer)
            for (int x = 0; x < 20; ++x)
                for (int z = 0; z < 20; ++z) {
                    Node* n = scene.CreateRoot("Platform");
                    n->SetLayer(8);
                    n->SetPosition({float(x) - 9.5f, -0.5f - float(layer), float(z) - 9.5f});
                    n->AddComponent<BoxCollider>();
                }
        // 100 platform triggers over the top layer's middle, slightly larger than a block.
        for (int x = 0; x < 10; ++x)
            for (int z = 0; z < 10; ++z) {
                Node* n = scene.CreateRoot("PlatformTrigger");
                n->SetLayer(6);
                n->SetPosition({float(x) - 4.5f, -0.5f, float(z) - 4.5f});
                auto* c = n->AddComponent<BoxCollider>();
                c->SetSize({1.1f, 1.1f, 1.1f});
                c->SetIsTrigger(true);
            }
        // 200 dropped items.
        for (int i = 0; i < 200; ++i) {
            Node* n = scene.CreateRoot("Item");
            n->SetLayer(10);
            n->SetPosition({random.Value() * 18 - 9, 0.5f + random.Value() * 3, random.Value() * 18 - 9});
            n->AddComponent<SphereCollider>()->SetRadius(0.2f);
            items.push_back(n->AddComponent<Rigidbody>());
        }
        // 10 kinematic bodies (car, bots) driving circles through the items.
        for (int i = 0; i < 10; ++i) {
            Node* n = scene.CreateRoot("Mover");
            n->SetPosition({0, 0.5f, 0});
            n->AddComponent<BoxCollider>()->SetSize({1, 1, 1.5f});
            auto* rb = n->AddComponent<Rigidbody>();
            rb->SetIsKinematic(true);
            movers.push_back(rb);
        }
    }

    void MoveMovers() {
        const float t = float(step) * Time::kFixedStep;
        for (size_t i = 0; i < movers.size(); ++i) {
            const float a = t * 0.8f + float(i) * 0.628f;
            const float r = 2.0f + float(i % 5) * 1.5f;
            movers[i]->MovePosition({std::cos(a) * r, 0.5f, std::sin(a) * r});
        }
        ++step;
    }
    void StepOnce() {
        MoveMovers();
        physics->Step(Time::kFixedStep);
    }
};

// Items have landed; most sleep unless a mover passes by.
void BM_FixedStep(benchmark::State& state) {
    Island island;
    for (int i = 0; i < 300; ++i) island.StepOnce();
    for (auto _ : state) island.StepOnce();
    state.counters["bodies"] = double(island.physics->BodyCount());
    state.counters["colliders"] = double(island.physics->ColliderCount());
    state.counters["triggerContacts"] = double(island.physics->TriggerContactCount());
}
BENCHMARK(BM_FixedStep)->Unit(benchmark::kMicrosecond);

// Worst case: every item kept awake.
void BM_FixedStepAllAwake(benchmark::State& state) {
    Island island;
    for (int i = 0; i < 300; ++i) island.StepOnce();
    for (auto _ : state) {
        for (Rigidbody* rb : island.items) rb->WakeUp();
        island.StepOnce();
    }
}
BENCHMARK(BM_FixedStepAllAwake)->Unit(benchmark::kMicrosecond);

// The car's ground magnet: straight down, unlimited length, ground layer only.
void BM_RaycastDownGround(benchmark::State& state) {
    Island island;
    for (int i = 0; i < 100; ++i) island.StepOnce();
    Random random(7);
    std::vector<Vec3> origins;
    for (int i = 0; i < 1024; ++i) origins.push_back({random.Value() * 18 - 9, 2.0f, random.Value() * 18 - 9});
    size_t i = 0, hits = 0;
    for (auto _ : state) {
        auto hit = island.physics->Raycast(origins[i++ & 1023], {0, -1, 0}, kUnlimitedDistance, 1u << 8);
        hits += hit.has_value();
        benchmark::DoNotOptimize(hit);
    }
    state.counters["hitRate"] = double(hits) / double(state.iterations());
}
BENCHMARK(BM_RaycastDownGround)->Unit(benchmark::kMicrosecond);

// A slanted ray across the whole island against every layer, triggers included.
void BM_RaycastAcross(benchmark::State& state) {
    Island island;
    for (int i = 0; i < 100; ++i) island.StepOnce();
    Random random(9);
    std::vector<Vec3> origins;
    for (int i = 0; i < 1024; ++i) origins.push_back({-12, 3.0f, random.Value() * 18 - 9});
    size_t i = 0;
    for (auto _ : state) {
        auto hit = island.physics->Raycast(origins[i++ & 1023], {1, -0.3f, 0.1f}, 40.0f);
        benchmark::DoNotOptimize(hit);
    }
}
BENCHMARK(BM_RaycastAcross)->Unit(benchmark::kMicrosecond);

// The car's layer-change sweep: a car-sized box against the platform triggers.
void BM_OverlapBox(benchmark::State& state) {
    Island island;
    for (int i = 0; i < 100; ++i) island.StepOnce();
    std::vector<Collider*> out;
    for (auto _ : state) {
        island.physics->OverlapBox({0.3f, -0.5f, 0.2f}, {1, 0.5f, 1.5f}, math::Euler(0, 30, 0), 1u << 6, out);
        benchmark::DoNotOptimize(out.data());
    }
    state.counters["found"] = double(out.size());
}
BENCHMARK(BM_OverlapBox)->Unit(benchmark::kMicrosecond);

} // namespace

namespace {

// A layer's worth of platforms going back to the pool and coming out again:
// 64 solid blocks and 64 triggers switched off, then on, among the 2 000
// blocks and the items resting on them.
void BM_SwitchCollidersOffAndOn(benchmark::State& state) {
    Island island;
    for (int i = 0; i < 300; ++i) island.StepOnce();
    std::vector<Collider*> layer;
    for (Scene* scene : island.world.Scenes().LoadedScenes())
        for (auto& root : scene->Roots()) {
            if (layer.size() >= 128) break;
            auto* c = root->GetComponent<BoxCollider>();
            if (c && root->Name() == (layer.size() < 64 ? "Platform" : "PlatformTrigger")) layer.push_back(c);
        }
    auto cycle = [&] {
        for (Collider* c : layer) c->SetEnabled(false);
        for (Collider* c : layer) c->SetEnabled(true);
    };
    for (int i = 0; i < 10; ++i) cycle();
    const long before = HeapBlocks();
    long cycles = 0;
    for (auto _ : state) {
        cycle();
        ++cycles;
    }
    state.counters["colliders"] = double(layer.size());
    state.counters["allocs_per_cycle"] = double(HeapBlocks() - before) / double(cycles);
}
BENCHMARK(BM_SwitchCollidersOffAndOn)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
