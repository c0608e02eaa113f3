// Firing a reused signal record to 10 subscribers, the shape of the game's hot
// signals (trunk count, currency, layer changes). Targets: under 100 ns per fire
// and no heap allocation.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "engine/signals/SignalBus.h"

namespace {

std::atomic<long> gAllocations{0};

struct CountSignal {
    int Count = 0;
};
struct PickupSignal {};

struct Widget {
    int total = 0;
    void ProcessCount(const CountSignal& s) { total += s.Count; }
    void ProcessPickup() { ++total; }
};

void BM_FireToTenSubscribers(benchmark::State& state) {
    engine::SignalBus bus;
    bus.Declare<CountSignal>();
    Widget widgets[10];
    for (auto& w : widgets) bus.Subscribe<CountSignal>(&w, &Widget::ProcessCount);
    CountSignal record;
    const long before = gAllocations.load();
    for (auto _ : state) {
        ++record.Count;
        bus.TryFire(record);
        benchmark::DoNotOptimize(widgets[9].total);
    }
    state.counters["allocs_per_fire"] =
        benchmark::Counter(double(gAllocations.load() - before) / double(state.iterations()));
}
BENCHMARK(BM_FireToTenSubscribers);

void BM_FirePayloadlessToTenSubscribers(benchmark::State& state) {
    engine::SignalBus bus;
    bus.Declare<PickupSignal>();
    Widget widgets[10];
    for (auto& w : widgets) bus.Subscribe<PickupSignal>(&w, &Widget::ProcessPickup);
    bus.TryFire<PickupSignal>();
    const long before = gAllocations.load();
    for (auto _ : state) {
        bus.TryFire<PickupSignal>();
        benchmark::DoNotOptimize(widgets[9].total);
    }
    state.counters["allocs_per_fire"] =
        benchmark::Counter(double(gAllocations.load() - before) / double(state.iterations()));
}
BENCHMARK(BM_FirePayloadlessToTenSubscribers);

void BM_FireUndeclared(benchmark::State& state) {
    engine::SignalBus bus;
    CountSignal record;
    for (auto _ : state) bus.TryFire(record);
}
BENCHMARK(BM_FireUndeclared);

} // namespace

void* operator new(std::size_t n) {
    ++gAllocations;
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

BENCHMARK_MAIN();
