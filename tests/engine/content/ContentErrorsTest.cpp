/*
 * Feeds broken content to the catalogue as text and checks that each fault is reported with file,
 * path and reason while the program carries on. A table of bad snippets runs through one
 * parameterised test that loads, builds and looks at the first error logged. The separate tests
 * after it cover what survives a fault, how often it is logged, and which calls return null or
 * throw. LogCapture is created before the load under test, because the messages are read back from
 * it.
 */
#include <gtest/gtest.h>

#include "engine/content/AssetCatalogue.h"
#include "engine/core/Log.h"
#include "engine/scene/Node.h"
#include "TestTypes.h"

using namespace engine;
using namespace content_test;

namespace {

// One row of the table. The name becomes part of the googletest name, so it may hold only letters,
// digits and underscores and must be unique.
struct BadContent {
    const char* name;
    const char* json;
    const char* expected; // part of the first error
};

// Every snippet is stored under the key "bad", which is why each message starts with "bad.json"
// and why a prefab that refers to "bad" contains itself. The key "wheel" exists too and is a
// prefab, which makes it the wrong type for a palette's fallback. Some values pass one check to
// reach another: 2147483647 still fits a 32-bit integer, so it is the range 1..9 that turns it
// down, while 1e400 is already too large for a double.
const BadContent kCases[] = {
    {"MalformedJson", R"({ "type": "Palette", "main": )", "bad.json: parse error at line 1"},
    {"NumberBeyondADouble", R"({ "type": "Palette", "tiers": [ { "price": 1 }, { "price": 1e400 } ] })",
     "bad.json: tiers[1].price: number overflow parsing '1e400'"},
    {"NumberBeyondADoubleInAList", R"({ "type": "Palette", "list": [ 1, 2, -1e999 ] })",
     "bad.json: list[2]: number overflow parsing '-1e999'"},
    {"CountOutOfRange", R"({ "type": "Prefab", "root": { "components": [ { "type": "Car", "seats": 2147483647 } ] } })",
     "bad.json: root.components[0].seats: 2147483647 is outside 1..9"},
    {"SizeOutOfRange", R"({ "type": "Prefab", "root": { "children": [ { "components": [ { "type": "Wheel", "radius": -1.5 } ] } ] } })",
     "bad.json: root.children[0].components[0].radius: -1.5 is outside 0.01..10"},
    {"NoType", R"({ "main": "#fff" })", "bad.json: type: every content file needs a \"type\""},
    {"UnknownAssetType", R"({ "type": "Palete" })", "bad.json: type: unknown asset type 'Palete'"},
    {"WrongFieldShape", R"({ "type": "Palette", "tiers": [ { "price": "ten" } ] })",
     "bad.json: tiers[0].price: expected a 32-bit integer, found \"ten\""},
    {"FractionalInteger", R"({ "type": "Palette", "tiers": [ { "price": 1.5 } ] })",
     "bad.json: tiers[0].price: expected a 32-bit integer"},
    {"BadColour", R"({ "type": "Palette", "main": "#12345" })", "bad.json: main: expected a colour"},
    {"UnknownEnumName", R"({ "type": "Palette", "mood": "Happy" })",
     "bad.json: mood: unknown value \"Happy\"; expected one of Calm, Angry"},
    {"UnknownEnumNumber", R"({ "type": "Palette", "mood": 3 })", "bad.json: mood: the number 3 is not a value"},
    {"MissingAsset", R"({ "type": "Palette", "fallback": "nowhere" })", "bad.json: fallback: no asset with key 'nowhere'"},
    {"AssetOfWrongType", R"({ "type": "Palette", "fallback": "wheel" })", "bad.json: fallback: asset 'wheel' is not a Palette"},
    {"PrefabWithoutRoot", R"({ "type": "Prefab" })", "bad.json: root: a prefab needs a \"root\" node object"},
    {"UnknownComponent", R"({ "type": "Prefab", "root": { "components": [ { "type": "Wheeel" } ] } })",
     "bad.json: root.components[0].type: unknown component type 'Wheeel'"},
    {"DanglingNodeRef", R"({ "type": "Prefab", "root": { "components": [ { "type": "Car", "body": "Bdy" } ] } })",
     "bad.json: root.components[0].body: no node 'Bdy' in this prefab"},
    {"ComponentRefToWrongComponent",
     R"({ "type": "Prefab", "root": { "components": [ { "type": "Car", "frontWheel": "." } ] } })",
     "bad.json: root.components[0].frontWheel: no Wheel component on node '.'"},
    {"RequiredReferenceLeftOut",
     R"({ "type": "Prefab", "root": { "components": [ { "type": "Wheel" }, { "type": "Trailer", "wheel": "." } ] } })",
     "bad.json: root.components[1].towBar: is required but missing"},
    {"RequiredReferenceSetToNull",
     R"({ "type": "Prefab", "root": { "components": [ { "type": "Trailer", "towBar": ".", "wheel": null } ] } })",
     "bad.json: root.components[0].wheel: is required; author it instead of null"},
    {"MissingNestedPrefab", R"({ "type": "Prefab", "root": { "children": [ { "prefab": "ghost" } ] } })",
     "bad.json: root.children[0].prefab: no asset with key 'ghost'"},
    {"PrefabContainingItself", R"({ "type": "Prefab", "root": { "children": [ { "prefab": "bad" } ] } })",
     "bad.json: root.children[0].prefab: 'bad' contains itself"},
    {"BadLayer", R"({ "type": "Prefab", "root": { "layer": 40 } })", "bad.json: root.layer: 40 is not a layer"},
    {"BadVector", R"({ "type": "Prefab", "root": { "position": [1, 2] } })",
     "bad.json: root.position: expected [x, y, z], found [1,2]"},
};

// Empty on purpose: googletest needs a type of its own to tie the table to the test below.
struct ContentErrors : ::testing::TestWithParam<BadContent> {};

} // namespace

TEST_P(ContentErrors, NameTheFileThePathAndTheProblemWithoutCrashing) {
    ComponentRegistry registry;
    Register(registry);
    AssetCatalogue catalogue(registry);
    // Added before the log capture starts and valid in itself, so it only serves as something for
    // the bad snippets to refer to.
    catalogue.AddText("wheel", R"({ "type": "Prefab", "root": { "components": [ { "type": "Wheel" } ] } })");
    catalogue.AddText("bad", GetParam().json);
    LogCapture log;
    // Load may give null, as there is nothing to build from unreadable JSON, or an asset that is
    // only partly filled. A prefab is built as well, so errors raised while loading and while
    // building both end up in the log, and neither step may crash.
    if (Asset* a = catalogue.Load("bad"))
        if (auto* p = dynamic_cast<Prefab*>(a)) p->Build(); // still builds what it can
    ASSERT_GE(log.Count(ELogLevel::Error), 1);
    std::string first;
    // Warnings are passed over and only the first error counts. A fault may cause further errors
    // after it, but the one that explains it has to come first.
    for (auto& e : log.Entries())
        if (e.level == ELogLevel::Error) {
            first = e.message;
            break;
        }
    EXPECT_NE(first.find(GetParam().expected), std::string::npos) << first;
}

// Names each case after its row, so a failure shows as Cases/ContentErrors with the fault's name
// at the end instead of an index.
INSTANTIATE_TEST_SUITE_P(Cases, ContentErrors, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ContentErrorsMisc, BadFieldKeepsDefaultAndTheRestStillLoads) {
    ComponentRegistry registry;
    Register(registry);
    AssetCatalogue catalogue(registry);
    // Three fields, three outcomes: 7 is no colour, so main keeps its default with red at 1.0;
    // mood comes after the bad field and is still read; colour is no field of the type and earns a
    // warning, not an error.
    catalogue.AddText("p", R"({ "type": "Palette", "main": 7, "mood": "Angry", "colour": 1 })");
    LogCapture log;
    Palette* p = catalogue.TryGet<Palette>("p");
    ASSERT_TRUE(p);
    EXPECT_FLOAT_EQ(p->main.r, 1.0f);
    EXPECT_EQ(p->mood, EMood::Angry);
    EXPECT_TRUE(log.Contains("p.json: colour: unknown field", ELogLevel::Warning));
}

TEST(ContentErrorsMisc, UnusableFileIsReportedOnceAndStaysUnavailable) {
    ComponentRegistry registry;
    Register(registry);
    AssetCatalogue catalogue(registry);
    catalogue.AddText("broken", "{");
    LogCapture log;
    std::string error;
    EXPECT_EQ(catalogue.TryGet<Palette>("broken", &error), nullptr);
    // The second request fails as quietly as it can: null again, but no new log entry, so the
    // count stays at 1. A caller that wants the reason passes a string, as above.
    EXPECT_EQ(catalogue.TryGet<Palette>("broken"), nullptr);
    EXPECT_EQ(log.Count(ELogLevel::Error), 1);
    EXPECT_NE(error.find("broken.json"), std::string::npos);
    // Get returns a reference and so has no null to give; it throws both for a file that could not
    // be read and for a key nobody added.
    EXPECT_THROW(catalogue.Get<Palette>("broken"), std::runtime_error);
    EXPECT_THROW(catalogue.Get<Palette>("never-added"), std::runtime_error);
}

TEST(ContentErrorsMisc, PrefabProblemsAreLoggedOnceNotPerCopy) {
    ComponentRegistry registry;
    Register(registry);
    AssetCatalogue catalogue(registry);
    catalogue.AddText("car", R"({ "type": "Prefab", "root": { "components": [ { "type": "Car", "speed": "x" } ] } })");
    LogCapture log;
    const Prefab& p = catalogue.Get<Prefab>("car");
    // Building must not report the bad speed again, otherwise a prefab copied many times would
    // flood the log. Each copy is still built despite the fault.
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(p.Build());
    EXPECT_EQ(log.Count(ELogLevel::Error), 1);
}

TEST(ContentErrorsMisc, RequiredFieldsThatAreAuthoredBuildSilently) {
    ComponentRegistry registry;
    Register(registry);
    AssetCatalogue catalogue(registry);
    // Both fields name the same node but resolve differently: towBar to the node itself, wheel to
    // the Wheel component on it. The node is a child of the one that holds the reference, so the
    // lookup has to reach down the tree.
    catalogue.AddText("trailer", R"({ "type": "Prefab", "root": { "components": [ { "type": "Trailer",
        "towBar": "Bar", "wheel": "Bar" } ], "children": [ { "name": "Bar", "components": [ { "type": "Wheel" } ] } ] } })");
    LogCapture log;
    auto root = catalogue.Get<Prefab>("trailer").Build();
    ASSERT_TRUE(root);
    auto* trailer = root->GetComponent<Trailer>();
    ASSERT_TRUE(trailer);
    EXPECT_EQ(trailer->towBar, root->Find("Bar"));
    EXPECT_NE(trailer->wheel, nullptr);
    // Stricter than counting errors: a warning about a correctly authored field would fail here
    // too.
    EXPECT_TRUE(log.Entries().empty());
}

namespace {
// Its field is read first and checked afterwards, so when the exception leaves DescribeFields the
// object already holds the bad value.
struct Picky : Asset {
    int32_t n = 0;
    void DescribeFields(FieldVisitor& f) override {
        f("n", n);
        if (n < 0) throw std::invalid_argument("n must not be negative");
    }
};
} // namespace

TEST(ContentErrorsMisc, ATypeThatThrowsWhileReadingIsReportedNotFatal) {
    ComponentRegistry registry;
    Register(registry);
    registry.RegisterAsset<Picky>("Picky");
    AssetCatalogue catalogue(registry);
    catalogue.AddText("picky", R"({ "type": "Picky", "n": -1 })");
    LogCapture log;
    // The exception does not cost the caller the asset: TryGet still returns it, and the
    // exception's text appears in the log behind the file's name.
    EXPECT_TRUE(catalogue.TryGet<Picky>("picky"));
    EXPECT_TRUE(log.Contains("picky.json: n must not be negative", ELogLevel::Error));
}
