// 10 000 running tweens advanced per frame: the time per frame and the heap
// allocations per frame once warm (target: under 1 ms, zero allocations).
#include <benchmark/benchmark.h>

#include "AllocationCounter.h"

#include <atomic>
#include <cstdlib>
#include <memory>
#include <new>
#include <vector>

#include "engine/scene/Node.h"
#include "engine/tween/TweenSystem.h"


using namespace engine;

namespace {

constexpr int kTweens = 10000;

// A mix like a busy island: moves, spins, scale pulses, flight paths and value tweens.
void Populate(TweenSystem& tweens, std::vector<std::unique_ptr<Node>>& nodes, float& sink) {
    nodes.reserve(kTweens);
    for (int i = 0; i < kTweens; ++i) {
        nodes.push_back(Node::Create("n"));
        Node& n = *nodes.back();
        const float f = float(i % 97) / 97.0f;
        switch (i % 5) {
        case 0: tweens.Move(n, {f * 10, 1, 0}, 1.0f + f).SetEase(EEase::InOutCubic).SetLoops(-1, ELoopType::Yoyo); break;
        case 1: tweens.RotateBy(n, {0, 360, 0}, 0.5f + f).SetEase(EEase::Linear).SetLoops(-1, ELoopType::Incremental); break;
        case 2: tweens.Scale(n, Vec3{1.2f}, 0.3f + f).SetLoops(-1, ELoopType::Yoyo); break;
        case 3: {
            const Vec3 path[] = {{0, 0, 0}, {f, 2, 0}, {2 * f, 0, 1}};
            tweens.Path(n, path, 0.8f + f, EPathSpace::Local, 10).SetEase(EEase::OutCubic).SetLoops(-1);
            break;
        }
        default:
            tweens.Float(0, 1, 0.5f + f, [&sink](float v) { sink += v; }).SetLoops(-1, ELoopType::Yoyo).SetTarget(&n);
            break;
        }
    }
}

void BM_Advance10kTweens(benchmark::State& state) {
    TweenSystem tweens;
    tweens.Reserve(kTweens);
    std::vector<std::unique_ptr<Node>> nodes;
    float sink = 0;
    Populate(tweens, nodes, sink);
    // Warm up: first steps capture start values and build the path length tables.
    for (int i = 0; i < 10; ++i) tweens.Update(1.0f / 60, 1.0f / 60);

    const long before = bench::Allocations();
    long frames = 0;
    for (auto _ : state) {
        tweens.Update(1.0f / 60, 1.0f / 60);
        ++frames;
    }
    const long allocations = bench::Allocations() - before;
    benchmark::DoNotOptimize(sink);
    state.counters["tweens"] = double(tweens.ActiveCount());
    state.counters["allocs_per_frame"] = frames ? double(allocations) / double(frames) : 0.0;
}
BENCHMARK(BM_Advance10kTweens)->Unit(benchmark::kMicrosecond);

// Creating and completing short tweens every frame (drop item flights, colour fades):
// the slot pool must make steady churn allocation-light too.
void BM_ChurnShortTweens(benchmark::State& state) {
    TweenSystem tweens;
    tweens.Reserve(4096);
    std::vector<std::unique_ptr<Node>> nodes;
    for (int i = 0; i < 1000; ++i) nodes.push_back(Node::Create("n"));
    int next = 0;
    for (auto _ : state) {
        for (int k = 0; k < 50; ++k) {
            Node& n = *nodes[size_t(next++ % 1000)];
            tweens.KillTweensOf(&n);
            tweens.MoveLocal(n, {1, 2, 3}, 0.25f).SetEase(EEase::OutCubic);
        }
        tweens.Update(1.0f / 60, 1.0f / 60);
    }
    state.counters["tweens"] = double(tweens.ActiveCount());
}
BENCHMARK(BM_ChurnShortTweens)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
