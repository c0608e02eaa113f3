#include <gtest/gtest.h>

#include <memory>

#include "engine/scene/World.h"

using namespace engine;

namespace {

struct Counter : WorldSystem {
    int updates = 0;
    void PostUpdate(World&) override { ++updates; }
};

template <int N> struct Filler : WorldSystem {};

// Adds another system from inside its own frame hook, as lazily installed
// services do (the tween system on the first tween).
struct Spawner : WorldSystem {
    bool spawned = false;
    void PostUpdate(World& world) override {
        if (spawned) return;
        spawned = true;
        world.AddSystem(std::make_unique<Counter>(), 100);
    }
};

} // namespace

TEST(WorldSystems, AddingASystemMidFrameIsSafeAndItRunsFromThen) {
    World world;
    // Enough systems that the list must grow when the spawner adds one.
    world.AddSystem(std::make_unique<Filler<0>>(), 0);
    world.AddSystem(std::make_unique<Filler<1>>(), 1);
    world.AddSystem(std::make_unique<Filler<2>>(), 2);
    world.AddSystem(std::make_unique<Spawner>(), 3);
    world.Frame(0.016f);
    Counter* counter = world.FindSystem<Counter>();
    ASSERT_NE(counter, nullptr);
    const int firstFrame = counter->updates;
    EXPECT_LE(firstFrame, 1);
    world.Frame(0.016f);
    EXPECT_EQ(counter->updates, firstFrame + 1);
}
