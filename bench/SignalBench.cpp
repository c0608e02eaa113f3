// Firing a reused signal record to 10 subscribers, the shape of the game's hot
// signals (trunk count, currency, layer changes). Targets: under 100 ns per fire
// and no heap allocation.
#include <benchmark/benchmark.h>

#include "AllocationCounter.h"

#include <atomic>
#include <cstdlib>
#include <new>

#include "engine/signals/SignalBus.h"

namespace {


struct CountSignal {
    int Count = 0;
};
struct PickupSignal {};

// The two handlers cover both subscriber shapes: one reads the record, the other takes no argument
// and just counts calls.
struct Widget {
    int total = 0;
    void ProcessCount(const CountSignal& s) { total += s.Count; }
    void ProcessPickup() { ++total; }
};

void BM_FireToTenSubscribers(benchmark::State& state) {
    engine::SignalBus bus;
    bus.Declare<CountSignal>();
    Widget widgets[10];
    // The bus is given raw widget pointers; a fixed array keeps their addresses stable.
    for (auto& w : widgets) bus.Subscribe<CountSignal>(&w, &Widget::ProcessCount);
    CountSignal record;
    const long before = bench::Allocations();
    for (auto _ : state) {
        // Changing the value makes each fire add something different: after three fires every
        // total is 1 + 2 + 3 = 6.
        ++record.Count;
        bus.TryFire(record);
        // Using the last widget's total keeps the compiler from discarding the handlers' work.
        benchmark::DoNotOptimize(widgets[9].total);
    }
    state.counters["allocs_per_fire"] =
        benchmark::Counter(double(bench::Allocations() - before) / double(state.iterations()));
}
BENCHMARK(BM_FireToTenSubscribers);

void BM_FirePayloadlessToTenSubscribers(benchmark::State& state) {
    engine::SignalBus bus;
    bus.Declare<PickupSignal>();
    Widget widgets[10];
    for (auto& w : widgets) bus.Subscribe<PickupSignal>(&w, &Widget::ProcessPickup);
    // One fire before the reading keeps any first-use allocation out of the count.
    bus.TryFire<PickupSignal>();
    const long before = bench::Allocations();
    for (auto _ : state) {
        bus.TryFire<PickupSignal>();
        benchmark::DoNotOptimize(widgets[9].total);
    }
    state.counters["allocs_per_fire"] =
        benchmark::Counter(double(bench::Allocations() - before) / double(state.iterations()));
}
BENCHMARK(BM_FirePayloadlessToTenSubscribers);

// Measures TryFire for a type that this bus has neither declared nor given subscribers, so no
// handler runs.
void BM_FireUndeclared(benchmark::State& state) {
    engine::SignalBus bus;
    CountSignal record;
    for (auto _ : state) bus.TryFire(record);
}
BENCHMARK(BM_FireUndeclared);

} // namespace


BENCHMARK_MAIN();
