/*
 * Checks that animator controllers written as JSON come out of the asset catalogue ready to play.
 * The fixture fills a registry with the content types, the animation components and one test
 * behaviour, and each test builds its catalogues on that registry. One test takes a good
 * controller from text through a running world to its last state, one feeds in bad text and
 * searches the log for the reason, and one loads the controller files on disk.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/anim/AnimRegistration.h"
#include "engine/anim/Animator.h"
#include "engine/content/AssetCatalogue.h"
#include "engine/core/Log.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/content/ContentRegistration.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/scene/World.h"

using namespace engine;

namespace {

// Tells through one number whether the JSON field arrived: an entry adds 1 when isShowed was
// loaded as true and 100 when it kept its default.
struct ShowFlagBehaviour : StateMachineBehaviour {
    bool isShowed = false;
    // Not listed in DescribeFields, so the test has to set it on the animator's own instance;
    // while it is null, entries are not counted.
    int* entered = nullptr;
    void DescribeFields(FieldVisitor& f) override { f("isShowed", isShowed); }
    void OnStateEnter(Animator&, const AnimatorStateInfo&) override {
        if (entered) *entered += isShowed ? 1 : 100;
    }
};

struct ContentFixture : ::testing::Test {
    ComponentRegistry registry;
    ContentFixture() {
        RegisterContentTypes(registry);
        RegisterAnimComponents(registry);
        // The type name in the JSON is looked up by this string. The registry is global while the
        // fixture is built anew for each test, so the same name is registered again each time.
        AnimRegistry::Global().RegisterBehaviour<ShowFlagBehaviour>("ShowFlagBehaviour");
    }
};

} // namespace

TEST_F(ContentFixture, ControllerFromJsonWithBehaviourFields) {
    AssetCatalogue catalogue(registry);
    catalogue.AddText("test-window-animator", R"({
        "type": "AnimatorController",
        "parameters": [ { "name": "ShowWindow", "type": "Trigger" } ],
        "states": [
            { "name": "Hidden", "transitions": [ { "to": "Showing",
                "conditions": [ { "parameter": "ShowWindow", "mode": "If" } ] } ] },
            { "name": "Showing", "clips": [ { "type": "PopIn", "duration": 0.2, "ease": "OutCubic" } ],
              "transitions": [ { "to": "Shown", "hasExitTime": true, "exitTime": 1 } ] },
            { "name": "Shown", "behaviours": [ { "type": "ShowFlagBehaviour", "isShowed": true } ] }
        ]
    })", "test-window-animator.json");
    std::string error;
    auto* controller = catalogue.TryGet<AnimatorController>("test-window-animator", &error);
    ASSERT_NE(controller, nullptr) << error;

    World world;
    Node* n = world.Scenes().CreateScene("S").CreateRoot("Window");
    auto* animator = n->AddComponent<Animator>();
    animator->SetController(controller);
    int entered = 0;
    // Done before the first frame, so that no entry can be missed.
    for (auto* b : animator->GetBehaviours<ShowFlagBehaviour>()) b->entered = &entered;
    world.Frame(1.0f / 60);
    animator->SetTrigger("ShowWindow");
    // Half a second is enough for the 0.2 s clip to end and the exit time to lead on to Shown.
    world.Advance(0.5f);
    EXPECT_TRUE(animator->IsInState("Shown"));
    // 1 means one entry with the field loaded; 100 would mean the default was used, and 2 a second
    // entry.
    EXPECT_EQ(entered, 1);
}

TEST_F(ContentFixture, BadControllersNameTheFileAndField) {
    struct Case {
        const char* json;
        const char* expected;
    };
    const Case cases[] = {
        {R"({"type": "AnimatorController", "states": [ { "name": "A", "clips": [ { "type": "Wobble" } ] } ]})",
         "unknown clip type 'Wobble'"},
        {R"({"type": "AnimatorController", "states": [ { "name": "A", "behaviours": [ { "type": "Nope" } ] } ]})",
         "unknown state behaviour type 'Nope'"},
        {R"({"type": "AnimatorController", "states": [ { "name": "A", "transitions": [ { "to": "B", "hasExitTime": true } ] } ]})",
         "unknown state 'B'"},
    };
    int k = 0;
    for (const Case& c : cases) {
        AssetCatalogue catalogue(registry);
        // A key of its own for each case, so the file name looked for below can only come from
        // this case.
        const std::string key = "bad-animator-" + std::to_string(k++);
        catalogue.AddText(key, c.json, key + ".json");
        // The catalogue logs field errors and keeps the asset; an unresolved
        // controller then refuses to play (see the animator's own error).
        LogCapture capture;
        auto* controller = catalogue.TryGet<AnimatorController>(key);
        ASSERT_NE(controller, nullptr);
        bool named = false;
        // One and the same error entry must hold both the reason and the file name; finding them
        // in two separate entries does not count.
        for (const auto& e : capture.Entries())
            named |= e.level == ELogLevel::Error && e.message.find(c.expected) != std::string::npos &&
                     e.message.find(key + ".json") != std::string::npos;
        EXPECT_TRUE(named) << c.expected;
    }
}

TEST_F(ContentFixture, ShippedControllersLoad) {
    AssetCatalogue catalogue(registry);
    catalogue.Scan(DRILL_CONTENT_DIR);
    int found = 0;
    for (const auto& entry : std::filesystem::directory_iterator(std::filesystem::path(DRILL_CONTENT_DIR) / "anim")) {
        if (entry.path().extension() != ".json") continue;
        // Relies on a controller's key being its file name without the extension.
        const std::string key = entry.path().stem().string();
        std::string error;
        EXPECT_NE(catalogue.TryGet<AnimatorController>(key, &error), nullptr) << key << ": " << error;
        ++found;
    }
    // Without this, a folder with no JSON files would pass without testing anything.
    EXPECT_GE(found, 1);
}
