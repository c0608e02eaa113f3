/*
 * Runs the loading window inside a real world, container and UI manager, with small prefabs
 * written as JSON, and checks its label against elapsed time. ShowLoading opens the window, steps
 * one frame so that the template arrives, and stores the window and its label for the test. From
 * there the tests advance the world and send new data through UpdateWindow, which can switch the
 * window from cycling texts to its final text and a delayed hide. The sample times follow from the
 * prefab's durations, 0.25 s per text and 0.5 s before hiding, so a change to either means
 * recomputing them.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/EngineTypes.h"
#include "engine/content/AssetCatalogue.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/content/Prefab.h"
#include "engine/di/Container.h"
#include "engine/scene/World.h"
#include "engine/ui/Text.h"
#include "game/ui/UIManager.h"
#include "game/ui/UiModuleInstaller.h"
#include "game/ui/UiRegistration.h"
#include "game/ui/loading/LoadingWindow.h"
#include "game/ui/loading/LoadingWindowRegistration.h"

namespace game {
namespace {

// Five of these steps make one text interval of 0.25 s, and ten make the finish delay of 0.5 s.
constexpr float kFrame = 0.05f;

// A window manager with an animator-less loading window of three texts, so the
// show ends as soon as the template arrives (at the next frame).
class LoadingWindowTest : public ::testing::Test {
protected:
    LoadingWindowTest() : catalogue(registry), container(&world) {
        // The registry has to know the component names used in the JSON before prefabs are loaded
        // from it.
        engine::RegisterEngineTypes(registry);
        RegisterUiComponents(registry);
        RegisterLoadingWindowComponents(registry);
        catalogue.AddText("ui-manager", R"({ "type": "Prefab", "root": { "name": "UI", "components": [ { "type": "UIManager" } ] } })");
        catalogue.AddText("loading-window", R"({ "type": "Prefab", "root": {
            "name": "LoadingWindow",
            "components": [ { "type": "LoadingWindow", "loadingLabel": "Label", "loadingTexts": ["A", "B", "C"],
                              "loadingChangeDuration": 0.25, "loadedText": "DONE", "loadedFinishDuration": 0.5 } ],
            "children": [ { "name": "Label", "components": [ { "type": "Text" } ] } ] } })");
        catalogue.AddText("example-window", R"({ "type": "Prefab", "root": {
            "name": "ExampleWindow", "components": [ { "type": "ExampleWindow" } ] } })");
        container.AttachTo(world);
        container.Bind<engine::AssetCatalogue>().FromInstance(&catalogue);
        UiModuleInstaller installer;
        installer.uiManagerTemplate.key = "ui-manager";
        installer.uiManagerTemplate.asset = catalogue.TryGet<engine::Prefab>("ui-manager");
        installer.InstallBindings(container);
        container.FinishInstallation();
        ui = &container.Resolve<UIManager>();
    }

    // ASSERT macros need a void function, so the window and label are handed over through members
    // instead of a return value.
    void ShowLoading(bool isLoaded) {
        ui->Show(EWindowType::Loading, std::make_shared<LoadingWindowData>(isLoaded, [this] { ++showedCalls; }));
        world.Frame(kFrame); // the template arrives and the window is shown
        window = dynamic_cast<LoadingWindow*>(ui->FindWindow(EWindowType::Loading));
        ASSERT_NE(window, nullptr);
        label = window->loadingLabel;
        ASSERT_NE(label, nullptr);
    }

    // The declaration order matters: the catalogue is built from the registry and the container
    // from the world, and destruction runs in reverse.
    engine::ComponentRegistry registry;
    engine::AssetCatalogue catalogue;
    engine::World world;
    engine::Container container;
    UIManager* ui = nullptr;
    LoadingWindow* window = nullptr;
    engine::Text* label = nullptr;
    int showedCalls = 0;
};

TEST_F(LoadingWindowTest, TextsCycleOnRealTimeWhileTheGameIsFrozen) {
    ShowLoading(false);
    // With the scale at zero, scaled time stands still, so the label can change only if the cycle
    // counts real time.
    world.GetTime().SetTimeScale(0);
    EXPECT_EQ(label->text, "A");

    // Sampled mid-interval: 0.25 s of real time per text, wrapping after the last.
    const char* expected[] = {"A", "B", "C", "A", "B", "C"};
    float elapsed = 0;
    for (int i = 0; i < 6; ++i) {
        // Sampling 0.1 s into each interval keeps frame rounding away from the switch points. For
        // i = 3 the sample is at 0.85 s: three intervals have passed, so the index has wrapped to
        // "A".
        float sampleAt = 0.25f * i + 0.1f;
        world.Advance(sampleAt - elapsed, kFrame);
        elapsed = sampleAt;
        EXPECT_EQ(label->text, expected[i]) << "at " << sampleAt << " s";
    }
    EXPECT_TRUE(ui->IsShow(EWindowType::Loading));
    EXPECT_EQ(showedCalls, 1);
}

TEST_F(LoadingWindowTest, ShownAlreadyLoadedSkipsTheCycleAndHidesItself) {
    ShowLoading(true);
    EXPECT_EQ(label->text, "DONE");
    EXPECT_EQ(showedCalls, 1);
    // 0.4 s is short of the 0.5 s delay; the further 0.2 s makes 0.6 s and passes it.
    world.Advance(0.4f, kFrame);
    EXPECT_EQ(label->text, "DONE");
    EXPECT_TRUE(ui->IsShow(EWindowType::Loading));
    world.Advance(0.2f, kFrame);
    EXPECT_FALSE(ui->IsShow(EWindowType::Loading));
    EXPECT_EQ(ui->WindowCount(), 0u);
}

TEST_F(LoadingWindowTest, ReportedLoadedStopsTheCycleAndHidesAfterTheFinishDelay) {
    ShowLoading(false);
    world.Advance(0.3f, kFrame);
    ASSERT_EQ(label->text, "B");
    // Freezing the game here shows that the finish delay runs on real time as well.
    world.GetTime().SetTimeScale(0);

    ui->UpdateWindow(EWindowType::Loading, std::make_shared<LoadingWindowData>(true, nullptr));
    EXPECT_EQ(label->text, "DONE");
    EXPECT_TRUE(window->IsLoaded());
    // 0.45 s is longer than one text interval, so a cycle still running would have replaced
    // "DONE", yet it is shorter than the finish delay.
    world.Advance(0.45f, kFrame);
    EXPECT_EQ(label->text, "DONE"); // the cycle no longer runs
    EXPECT_TRUE(ui->IsShow(EWindowType::Loading));
    // The total since the report is now 0.55 s, past the 0.5 s delay.
    world.Advance(0.1f, kFrame);
    EXPECT_FALSE(ui->IsShow(EWindowType::Loading));
    EXPECT_EQ(showedCalls, 1); // OnShowed belongs to the show only
}

// The game's HUD opens while the cover still says it is done: the cover is
// drawn over it (a later sibling draws later) until it has gone.
TEST_F(LoadingWindowTest, StaysOverWindowsOpenedWhileItIsUp) {
    ShowLoading(false);
    ui->Show(EWindowType::Example, nullptr);
    world.Frame(kFrame);
    BaseWindow* opened = ui->FindWindow(EWindowType::Example);
    ASSERT_NE(opened, nullptr);
    // Sibling indexes can be compared only under one parent, so that is checked first.
    ASSERT_EQ(opened->GetNode().Parent(), window->GetNode().Parent());
    EXPECT_GT(window->GetNode().SiblingIndex(), opened->GetNode().SiblingIndex());
}

TEST_F(LoadingWindowTest, UpdateWithUnchangedFlagChangesNothing) {
    ShowLoading(false);
    // Repeating the same flag must neither finish the window nor stop the cycle: at 0.3 s the
    // second text is due as usual.
    ui->UpdateWindow(EWindowType::Loading, std::make_shared<LoadingWindowData>(false, nullptr));
    world.Advance(0.3f, kFrame);
    EXPECT_EQ(label->text, "B");
    EXPECT_FALSE(window->IsLoaded());
}

TEST_F(LoadingWindowTest, ShippedPrefabLoadsWithAllItsReferences) {
    // A separate registry and catalogue are used because the fixture's catalogue already holds its
    // own small prefab under the same key.
    engine::ComponentRegistry shippedRegistry;
    engine::RegisterEngineTypes(shippedRegistry);
    RegisterUiComponents(shippedRegistry);
    RegisterLoadingWindowComponents(shippedRegistry);
    engine::AssetCatalogue shipped(shippedRegistry);
    shipped.Scan(DRILL_CONTENT_DIR);
    auto* prefab = shipped.TryGet<engine::Prefab>("loading-window");
    ASSERT_NE(prefab, nullptr);
    std::string error;
    auto copy = prefab->Build(&error);
    ASSERT_NE(copy, nullptr) << error;
    auto* shippedWindow = copy->GetComponent<LoadingWindow>();
    ASSERT_NE(shippedWindow, nullptr);
    EXPECT_NE(shippedWindow->loadingLabel, nullptr);
    // Unlike the fixture's prefab, this one must come with an animator.
    EXPECT_NE(shippedWindow->animator, nullptr);
    EXPECT_GE(shippedWindow->loadingTexts.size(), 1u);
    EXPECT_EQ(shippedWindow->loadedText, "LOADING:D");
}

} // namespace
} // namespace game
