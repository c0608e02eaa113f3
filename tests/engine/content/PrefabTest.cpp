/*
 * Feeds JSON text to an asset catalogue and checks the node trees, scenes and config assets that
 * come out. The fixture registers the test types and adds three assets under keys: a wheel prefab,
 * a red palette, and a car prefab that refers to both. A test then asks the catalogue for an asset
 * by key, builds or loads it, and compares fields and pointers with the text. The log capture
 * lives beside the catalogue, so a zero error count also covers what was logged during set-up.
 */
#include <gtest/gtest.h>

#include "engine/content/AssetCatalogue.h"
#include "engine/content/SceneAsset.h"
#include "engine/core/Log.h"
#include "engine/scene/Scene.h"
#include "engine/scene/World.h"
#include "TestTypes.h"

using namespace engine;
using namespace content_test;

namespace {

struct PrefabTest : ::testing::Test {
    ComponentRegistry registry;
    AssetCatalogue catalogue{registry};
    LogCapture log;
    void SetUp() override {
        Register(registry);
        catalogue.AddText("wheel", R"({
            // comments are allowed
            "type": "Prefab",
            "root": { "name": "Wheel", "components": [ { "type": "Wheel", "radius": 0.3 } ] }
        })");
        catalogue.AddText("red", R"({ "type": "Palette", "main": "#FF0000" })");
        // Node references are paths from the prefab's own root, so "Body" is a child of Car, and
        // "Body/Front:Wheel" adds the component type after the colon. "red" and "wheel" are
        // catalogue keys instead. The field's type decides which reading applies.
        catalogue.AddText("car", R"({
            "type": "Prefab",
            /* a car with a body, a nested wheel and references into both */
            "root": {
                "name": "Car", "layer": 3, "position": [1, 2, 3], "rotation": [0, 90, 0],
                "components": [ { "type": "Car", "speed": 4.5, "label": "fast", "body": "Body",
                                  "frontWheel": "Body/Front:Wheel", "palette": "red", "spare": "wheel" } ],
                "children": [
                    { "name": "Body", "scale": [2, 2, 2], "children": [
                        { "prefab": "wheel", "name": "Front", "position": [0, 0, 1] },
                        { "prefab": "wheel", "name": "Back", "active": false }
                    ] }
                ]
            }
        })");
    }
};

} // namespace

TEST_F(PrefabTest, BuildsTheWholeTreeWithFieldsNestedPrefabsAndReferences) {
    auto& prefab = catalogue.Get<Prefab>("car");
    std::unique_ptr<Node> car = prefab.Build();
    ASSERT_TRUE(car);
    EXPECT_EQ(car->Name(), "Car");
    EXPECT_EQ(car->Layer(), 3);
    EXPECT_EQ(car->LocalPosition(), Vec3(1, 2, 3));
    // The angle is compared with a tolerance because it is read back as Euler degrees from a
    // rotation, unlike the position, which must match exactly.
    EXPECT_NEAR(car->LocalEulerAngles().y, 90.0f, 1e-3f);

    Node* body = car->Find("Body");
    ASSERT_TRUE(body);
    EXPECT_EQ(body->LocalScale(), Vec3(2, 2, 2));
    Node* front = car->Find("Body/Front");
    Node* back = car->Find("Body/Back");
    ASSERT_TRUE(front && back);
    EXPECT_EQ(front->LocalPosition(), Vec3(0, 0, 1));
    EXPECT_FALSE(back->ActiveSelf());

    auto* c = car->GetComponent<Car>();
    ASSERT_TRUE(c);
    EXPECT_FLOAT_EQ(c->speed, 4.5f);
    EXPECT_EQ(c->seats, 2); // absent: keeps its default
    EXPECT_EQ(c->label, "fast");
    // Pointer equality shows that the reference leads into this very copy of the tree, not to some
    // other node called Body.
    EXPECT_EQ(c->body, body);
    EXPECT_EQ(c->frontWheel, front->GetComponent<Wheel>());
    EXPECT_FLOAT_EQ(c->frontWheel->radius, 0.3f);
    ASSERT_TRUE(c->palette);
    // The palette's default colour is white, with green at 1, so a green of 0 proves that
    // "#FF0000" was read.
    EXPECT_FLOAT_EQ(c->palette->main.g, 0.0f);
    EXPECT_EQ(c->spare.get(), catalogue.TryGet<Prefab>("wheel"));
    EXPECT_EQ(log.Count(ELogLevel::Error), 0) << (log.Messages().empty() ? "" : log.Messages().front());
}

TEST_F(PrefabTest, CopiesAreIndependentAndHooksWaitUntilAttached) {
    const Prefab& prefab = catalogue.Get<Prefab>("car");
    World world;
    Scene& scene = world.Scenes().CreateScene("S");
    auto a = prefab.Build();
    // The raw pointer stays usable after the move below, because the scene takes over the same
    // node rather than a copy.
    Car* ca = a->GetComponent<Car>();
    // The flag is set in Awake alone, so false here means that Build has resolved references
    // without running the hook. AddRoot then triggers it.
    EXPECT_FALSE(ca->awakeSawWheel);
    scene.AddRoot(std::move(a));
    EXPECT_TRUE(ca->awakeSawWheel);
    auto b = prefab.Build();
    EXPECT_NE(b->GetComponent<Car>(), ca);
    EXPECT_NE(b->GetComponent<Car>()->frontWheel, ca->frontWheel);
}

TEST_F(PrefabTest, SceneLoadsByKeyWithPathsFromItsRoots) {
    catalogue.AddText("garage", R"({
        "type": "Scene",
        "roots": [
            { "name": "Level", "children": [ { "name": "Spot" } ] },
            { "prefab": "car", "name": "MyCar" },
            { "name": "Sign", "components": [ { "type": "Car", "body": "Level/Spot", "frontWheel": "MyCar/Body/Back" } ] }
        ]
    })");
    // Paths in a scene start at its root names, as in "Level/Spot", while the nested car still
    // resolves its own "Body/Front:Wheel" from the car's root, though it is renamed MyCar.
    // "MyCar/Body/Back" names no component: the Wheel field picks it from the node, even though
    // Back is inactive.
    World world;
    world.Scenes().SetSource(&catalogue.SceneSource());
    Scene* scene = world.Scenes().LoadScene("garage", ELoadSceneMode::Single);
    ASSERT_TRUE(scene);
    ASSERT_EQ(scene->Roots().size(), 3u);
    EXPECT_EQ(scene->Roots()[1]->Name(), "MyCar");
    Car* sign = scene->Find("Sign")->GetComponent<Car>();
    EXPECT_EQ(sign->body, scene->Find("Level/Spot"));
    EXPECT_EQ(sign->frontWheel, scene->Find("MyCar/Body/Back")->GetComponent<Wheel>());
    EXPECT_TRUE(scene->Find("MyCar")->GetComponent<Car>()->awakeSawWheel);
    EXPECT_EQ(log.Count(ELogLevel::Error), 0);
}

TEST_F(PrefabTest, ConfigAssetsReadRecordsListsMapsEnumsAndReferences) {
    catalogue.AddText("calm", R"({ "type": "Palette", "main": [0, 0.5, 1], "mood": "Angry",
        "tiers": [ { "price": 10, "value": 1.5 }, { "price": 20 } ],
        "counts": { "coins": 3, "gems": 1 }, "fallback": "loop" })");
    // "calm" named this key before it was added, which works because references are followed on
    // Get, not on AddText. The mood is given here as a number, and above by name.
    catalogue.AddText("loop", R"({ "type": "Palette", "mood": 5, "fallback": "calm" })");
    Palette& p = catalogue.Get<Palette>("calm");
    EXPECT_FLOAT_EQ(p.main.g, 0.5f);
    EXPECT_EQ(p.mood, EMood::Angry);
    ASSERT_EQ(p.tiers.size(), 2u);
    EXPECT_EQ(p.tiers[1].price, 20);
    // The second tier leaves out its value, so the member's default of 0 stands.
    EXPECT_FLOAT_EQ(p.tiers[1].value, 0.0f);
    EXPECT_EQ(p.counts.at("coins"), 3);
    ASSERT_TRUE(p.fallback);
    EXPECT_EQ(p.fallback->fallback.get(), &p); // a cycle of references is fine
    EXPECT_EQ(p.Key(), "calm");
    EXPECT_EQ(log.Count(ELogLevel::Error), 0);
}
