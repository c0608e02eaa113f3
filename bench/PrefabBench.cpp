// Copying a 20-node template (a car-sized object: nested wheels, components
// with fields and references by path), detached and then attached to a loaded
// scene so every creation hook runs.
#include <benchmark/benchmark.h>

#include <string>

#include "engine/content/AssetCatalogue.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/content/ContentRegistration.h"
#include "engine/content/FieldVisitor.h"
#include "engine/content/Prefab.h"
#include "engine/scene/Component.h"
#include "engine/scene/Scene.h"
#include "engine/scene/World.h"

using namespace engine;

namespace {

// The strings in DescribeFields are the keys used in the JSON below, so renaming one means
// changing the documents too. A Part in a document that leaves out a key, as the wheel does with
// offset, shows which defaults matter here.
struct Part : Component {
    float mass = 1;
    Vec3 offset{0, 0, 0};
    std::string label;
    Node* anchor = nullptr;
    void DescribeFields(FieldVisitor& f) override {
        f("mass", mass);
        f("offset", offset);
        f("label", label);
        f("anchor", anchor);
    }
};

// The car document fills the two Part pointers in both spellings: front is a bare node path, back
// adds the component type after a colon.
struct Body : Component {
    Part* front = nullptr;
    Part* back = nullptr;
    float speed = 0;
    void DescribeFields(FieldVisitor& f) override {
        f("front", front);
        f("back", back);
        f("speed", speed);
    }
};

// 1 root + body + 4 nested wheels of 3 nodes + 6 parts = 20 nodes.
const char* kWheel = R"({ "type": "Prefab", "root": { "name": "Wheel",
    "components": [ { "type": "Part", "mass": 2, "label": "wheel", "anchor": "Hub" } ],
    "children": [ { "name": "Hub", "children": [ { "name": "Rim", "position": [0, 0, 0.1] } ] } ] } })";

// The comma goes before each part except the first, which keeps the array valid JSON without a
// trailing comma.
std::string CarJson() {
    std::string parts;
    for (int i = 0; i < 6; ++i)
        parts += std::string(i ? "," : "") + R"({ "name": "Part)" + std::to_string(i) +
                 R"(", "position": [0, 1, 0], "components": [ { "type": "Part", "offset": [1, 2, 3], "anchor": "Body" } ] })";
    return R"({ "type": "Prefab", "root": { "name": "Car",
        "components": [ { "type": "Body", "speed": 4, "front": "Body/FrontLeft", "back": "Body/BackRight:Part" } ],
        "children": [ { "name": "Body", "children": [
            { "prefab": "wheel", "name": "FrontLeft", "position": [-1, 0, 1] },
            { "prefab": "wheel", "name": "FrontRight", "position": [1, 0, 1] },
            { "prefab": "wheel", "name": "BackLeft", "position": [-1, 0, -1] },
            { "prefab": "wheel", "name": "BackRight", "position": [1, 0, -1] } ] },)" +
           parts + "] } }";
}

struct Fixture {
    ComponentRegistry registry;
    // The catalogue is constructed from the registry, so the registry must stay declared above it:
    // members are initialised in declaration order.
    AssetCatalogue catalogue{registry};
    const Prefab* car = nullptr;
    Fixture() {
        RegisterContentTypes(registry);
        registry.Register<Part>("Part");
        registry.Register<Body>("Body");
        // The key "wheel" is the name the car's four nested prefab entries refer to, and both
        // texts are added before the car is fetched.
        catalogue.AddText("wheel", kWheel);
        catalogue.AddText("car", CarJson());
        car = &catalogue.Get<Prefab>("car");
    }
};

// Counts the node itself plus its subtrees, so a leaf gives 1 and a wheel gives 1 + 1 + 1 = 3.
size_t CountNodes(const Node& n) {
    size_t count = 1;
    for (auto& c : n.Children()) count += CountNodes(*c);
    return count;
}

void BM_BuildPrefab20Nodes(benchmark::State& state) {
    Fixture f;
    // This extra build runs before the timed loop; the temporary tree lives until the end of the
    // statement, long enough to be counted.
    state.counters["nodes"] = double(CountNodes(*f.car->Build()));
    for (auto _ : state) {
        // The copy dies at the end of each iteration, so the measured time covers tearing the tree
        // down as well as building it.
        auto copy = f.car->Build();
        benchmark::DoNotOptimize(copy.get());
    }
}
BENCHMARK(BM_BuildPrefab20Nodes);

// Build, attach (inject, Awake, OnEnable) and destroy at the end of the frame.
void BM_InstantiateAndDestroyPrefab20Nodes(benchmark::State& state) {
    Fixture f;
    World world;
    Scene& scene = world.Scenes().CreateScene("Bench");
    for (auto _ : state) {
        Node* copy = scene.AddRoot(f.car->Build());
        copy->Destroy();
        // The frame belongs to the measurement because the destroyed copy is removed in it; each
        // pass therefore starts without the previous car.
        world.Frame(1.0f / 60.0f);
    }
}
BENCHMARK(BM_InstantiateAndDestroyPrefab20Nodes);

} // namespace

BENCHMARK_MAIN();
