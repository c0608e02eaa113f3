/*
 * Steps windows by hand through the whole life the manager gives them: requested, loading,
 * showing, shown, hiding, gone. Show only files a load request, loader.Finish delivers the
 * template and registers the window, and Frames lets the animations run to their end. What
 * happened is read from three places: the manager's own queries, the shared g_hooks counters that
 * the probe windows write to, and the log that receives refusals. The order Show, Finish, Frames
 * matters, because a window is unknown to IsShow until Finish has run and its shown hook waits for
 * the animation.
 */
#include <gtest/gtest.h>

#include "tests/game/ui/WindowFixture.h"

using namespace game;
using namespace game::test;
using engine::ELogLevel;

namespace {

// Sets up two window types that differ in timing. Example has an animator, so showing and hiding
// take frames; ExampleWithParam has none, so its state changes inside the call that causes it.
class WindowManager : public WindowFixture {
protected:
    void SetUp() override {
        UseTemplate("example-window", Probe("ProbeWindow", true));
        UseTemplate("example-window-with-data", Probe("ProbeDataWindow", false));
    }
    const char* kAlready = "Try show Example window, but this window already showing";
};

TEST_F(WindowManager, WalksThroughTheStateTable) {
    // absent
    EXPECT_FALSE(manager->IsShow(EWindowType::Example));
    manager->Show(EWindowType::Example);
    // loading: no entry yet
    EXPECT_FALSE(manager->IsShow(EWindowType::Example));
    EXPECT_TRUE(manager->IsLoading(EWindowType::Example));
    loader.Finish();
    // showing (animation): registered, the window exists under the manager
    EXPECT_TRUE(manager->IsShow(EWindowType::Example));
    BaseWindow* window = manager->FindWindow(EWindowType::Example);
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->GetNode().IsDescendantOf(&manager->GetNode()));
    // Registration comes before the shown hook: the window can already be found while its show
    // animation is still running.
    EXPECT_EQ(g_hooks.showed, 0);
    Frames(30);
    // shown
    EXPECT_EQ(g_hooks.showed, 1);
    EXPECT_EQ(g_hooks.events, std::vector<std::string>{"Example:true"});
    EXPECT_FLOAT_EQ(window->animator->Speed(), 1);
    manager->Hide(EWindowType::Example);
    // hiding (animation): still registered
    EXPECT_TRUE(manager->IsShow(EWindowType::Example));
    Frames(30);
    // absent again: hooks ran, entry gone, window destroyed
    EXPECT_EQ(g_hooks.hided, 1);
    EXPECT_EQ(g_hooks.events, (std::vector<std::string>{"Example:true", "Example:false"}));
    EXPECT_FALSE(manager->IsShow(EWindowType::Example));
    // An empty child list proves the node was destroyed, not merely dropped from the manager's
    // entries.
    EXPECT_EQ(manager->GetNode().ChildCount(), 0u);
    EXPECT_EQ(log.Count(ELogLevel::Error), 0);
}

TEST_F(WindowManager, HideWhileLoadingDoesNothingAndTheWindowStillShows) {
    manager->Show(EWindowType::Example);
    // There is no entry to hide yet, and the pending load is not cancelled, so the window appears
    // as if Hide had not been called.
    manager->Hide(EWindowType::Example);
    loader.Finish();
    Frames(30);
    EXPECT_TRUE(manager->IsShow(EWindowType::Example));
    EXPECT_EQ(g_hooks.showed, 1);
    EXPECT_EQ(g_hooks.hided, 0);
}

TEST_F(WindowManager, ShowDuringHideIsRefusedThenWorksOnceHidden) {
    manager->Show(EWindowType::Example);
    loader.Finish();
    Frames(30);
    manager->Hide(EWindowType::Example);
    // Two frames leave the hide animation unfinished, so the entry still exists and the next Show
    // must be refused.
    Frames(2);
    manager->Show(EWindowType::Example);
    EXPECT_TRUE(log.Contains(kAlready, ELogLevel::Error));
    // The refusal comes before any load is requested; otherwise a request would be pending here.
    EXPECT_EQ(loader.Pending(), 0u);
    Frames(30);
    EXPECT_FALSE(manager->IsShow(EWindowType::Example));
    manager->Show(EWindowType::Example);
    loader.Finish();
    EXPECT_TRUE(manager->IsShow(EWindowType::Example));
    // Three Show calls but two requests: the one made during the hide asked for nothing.
    EXPECT_EQ(loader.requests.size(), 2u);
}

TEST_F(WindowManager, SecondShowWhileLoadingIsRefusedAndLeavesNoStrayCopy) {
    manager->Show(EWindowType::Example);
    manager->Show(EWindowType::Example);
    EXPECT_TRUE(log.Contains(kAlready, ELogLevel::Error));
    // The loading mark blocks the second Show, so one request is pending and Finish can create one
    // window at most.
    EXPECT_EQ(loader.Pending(), 1u);
    loader.Finish();
    Frames(1);
    EXPECT_EQ(manager->GetNode().ChildCount(), 1u);
    EXPECT_EQ(manager->WindowCount(), 1u);
}

TEST_F(WindowManager, HideTwiceSubscribesOnceAndDestroysOnce) {
    manager->Show(EWindowType::Example);
    loader.Finish();
    Frames(30);
    BaseWindow* window = manager->FindWindow(EWindowType::Example);
    // The baseline is taken before hiding because the probe listens too. With a baseline of 1, two
    // Hide calls must give 2; a count of 3 would mean the second call subscribed again.
    const size_t ownListeners = window->OnChangeShowState.Count(); // the probe's own
    manager->Hide(EWindowType::Example);
    manager->Hide(EWindowType::Example);
    EXPECT_EQ(window->OnChangeShowState.Count(), ownListeners + 1);
    Frames(30);
    EXPECT_EQ(g_hooks.hided, 1);
    EXPECT_EQ(manager->GetNode().ChildCount(), 0u);
    manager->Hide(EWindowType::Example); // gone: silently ignored
    EXPECT_EQ(log.Count(ELogLevel::Error), 0);
}

TEST_F(WindowManager, WindowWithoutAnimatorChangesStateAtOnce) {
    manager->Show(EWindowType::ExampleWithParam, std::make_shared<ExampleWindowData>("a"));
    loader.Finish();
    EXPECT_TRUE(manager->IsShow(EWindowType::ExampleWithParam));
    EXPECT_EQ(g_hooks.showed, 1); // inside the load's completion
    manager->Hide(EWindowType::ExampleWithParam);
    EXPECT_FALSE(manager->IsShow(EWindowType::ExampleWithParam)); // inside Hide
    // The entry goes inside Hide, but the node is checked one frame later, once its destruction
    // has been carried out.
    Frames(1);
    EXPECT_EQ(manager->GetNode().ChildCount(), 0u);
}

TEST_F(WindowManager, UpdateWindowReplacesDataWithoutShowingAgain) {
    manager->Show(EWindowType::ExampleWithParam, std::make_shared<ExampleWindowData>("first"));
    loader.Finish();
    // The cast is unchecked and relies on SetUp having put a ProbeDataWindow behind this window
    // type.
    auto* window = static_cast<ProbeDataWindow*>(manager->FindWindow(EWindowType::ExampleWithParam));
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->Current()->TestName, "first");
    manager->UpdateWindow(EWindowType::ExampleWithParam, std::make_shared<ExampleWindowData>("second"));
    EXPECT_EQ(window->Current()->TestName, "second");
    EXPECT_EQ(g_hooks.showed, 1);
    manager->UpdateWindow(EWindowType::Example, std::make_shared<ExampleWindowData>("x")); // none: ignored
    EXPECT_EQ(log.Count(ELogLevel::Error), 0);
}

// Shares only the base type with ExampleWindowData, so the window has to reject it by its runtime
// type.
struct OtherData : IBaseWindowData {};

TEST_F(WindowManager, WrongDataIsRefusedTheOldDataKeptAndTheWindowStillShows) {
    manager->Show(EWindowType::ExampleWithParam, std::make_shared<OtherData>());
    loader.Finish();
    // The expected text spells out the type name with its namespace, so renaming or moving
    // OtherData breaks this match.
    EXPECT_TRUE(log.Contains("Try set data with (anonymous namespace)::OtherData type to game::ExampleWindowData in Probe",
                             ELogLevel::Error))
        << ::testing::PrintToString(log.Messages());
    EXPECT_EQ(g_hooks.showed, 1);
    auto* window = static_cast<ProbeDataWindow*>(manager->FindWindow(EWindowType::ExampleWithParam));
    manager->UpdateWindow(EWindowType::ExampleWithParam, std::make_shared<ExampleWindowData>("ok"));
    // Null is refused like a wrong type and must not clear the data, which is why "ok" is still
    // there below.
    manager->UpdateWindow(EWindowType::ExampleWithParam, nullptr);
    EXPECT_TRUE(log.Contains("Try set data with null type to game::ExampleWindowData in Probe", ELogLevel::Error));
    EXPECT_EQ(window->Current()->TestName, "ok");
}

TEST_F(WindowManager, FailuresAreLoggedAndDropped) {
    struct Case {
        EWindowType type;
        const char* key; // template to put in place, or null
        const char* json;
        const char* error;
    };
    // Valid JSON that builds a node but carries no window component, so the load succeeds and the
    // attached-script check fails.
    const std::string noScript = R"({ "type": "Prefab", "root": { "name": "Bare", "components": [ { "type": "RectTransform" } ] } })";
    const std::string unreadable = R"({ "type": "Prefab", "root": 5 })";
    // The rows keep raw pointers into the two strings above, which therefore have to outlive the
    // table.
    const Case cases[] = {
        {EWindowType::Menu, nullptr, nullptr, "No window template key for Menu window"},
        {EWindowType::None, nullptr, nullptr, "No window template key for None window"},
        {EWindowType::MapWindow, "map-window", unreadable.c_str(), "Cant load MapWindow window"},
        {EWindowType::HireWindow, "hire-window", noScript.c_str(), "HireWindow window script not attached"},
    };
    for (const Case& c : cases) {
        // Clearing per row makes sure that the matched error comes from this row and not from an
        // earlier one.
        log.Clear();
        if (c.key) UseTemplate(c.key, c.json);
        catalogue.Release("map-window");
        manager->Show(c.type);
        loader.Finish();
        Frames(1);
        EXPECT_TRUE(log.Contains(c.error, ELogLevel::Error)) << c.error << " in " << ::testing::PrintToString(log.Messages());
        EXPECT_FALSE(manager->IsShow(c.type));
        // A loading mark left behind after a failure would make every later Show of this type be
        // refused as already showing.
        EXPECT_FALSE(manager->IsLoading(c.type));
        EXPECT_EQ(manager->GetNode().ChildCount(), 0u) << c.error;
    }
}

TEST_F(WindowManager, DestroyingTheManagerDestroysItsWindowsAndIgnoresLateLoads) {
    manager->Show(EWindowType::ExampleWithParam, std::make_shared<ExampleWindowData>("a"));
    loader.Finish();
    // One window is up and this one is still loading, so destroying the manager meets both states
    // at once.
    manager->Show(EWindowType::Example);
    manager->GetNode().Destroy();
    Frames(1);
    loader.Finish(); // the manager is gone: nothing happens
    Frames(1);
    // Counting the scene's roots also catches a window that a late load would have created outside
    // the destroyed manager.
    EXPECT_EQ(world.Scenes().Persistent().Roots().size(), 0u);
}

} // namespace
