/*
 * Tests the shipped window, joystick and installer content instead of in-memory templates. The
 * fixture tests load it through the catalogue, show windows with a loader they finish by hand, and
 * press a real button through the UI system. The last test builds its own container from the two
 * installers, and there a template arrives with the next frame.
 */
#include <gtest/gtest.h>

#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "game/ui/CatalogueWindowTemplateLoader.h"
#include "game/ui/UiModuleInstaller.h"
#include "game/vehicle/input/CustomJoystick.h"
#include "game/vehicle/input/GameInputInstaller.h"
#include "game/vehicle/input/JoystickInputController.h"
#include "tests/game/ui/WindowFixture.h"

using namespace game;
using namespace game::test;
using engine::ELogLevel;

namespace {

class WindowContent : public WindowFixture {};

TEST_F(WindowContent, AuthoredWindowsAndPrefabsLoadCleanly) {
    for (const char* key : {"example-window", "example-window-with-data", "ui-manager", "joystick-input",
                            "window-pop-animator", "ui-manager-installer", "joystick-input-installer"}) {
        std::string error;
        EXPECT_NE(catalogue.Load(key, &error), nullptr) << key << ": " << error;
    }
    // Only the prefabs are built; the animator and the two installers from the list above are just
    // loaded. The log is cleared for each key so that a message is blamed on the prefab that
    // caused it.
    for (const char* key : {"example-window", "example-window-with-data", "ui-manager", "joystick-input"}) {
        log.Clear();
        auto node = catalogue.Get<engine::Prefab>(key).Build();
        ASSERT_NE(node, nullptr) << key;
        EXPECT_EQ(log.Count(ELogLevel::Error) + log.Count(ELogLevel::Warning), 0)
            << key << ::testing::PrintToString(log.Messages());
    }
}

TEST_F(WindowContent, ExampleWindowPopsInAndClosesFromItsButton) {
    // The canvas is needed further down to turn the button's rectangle into a screen position.
    manager->GetNode().AddComponent<engine::Canvas>();
    manager->Show(EWindowType::Example);
    loader.Finish();
    BaseWindow* window = manager->FindWindow(EWindowType::Example);
    ASSERT_NE(window, nullptr);
    ASSERT_NE(window->animator, nullptr);
    // Two frames are early enough to catch the window still below full size; 30 more let the pop
    // finish.
    Frames(2);
    EXPECT_LT(window->GetNode().LocalScale().x, 1.0f); // popping in
    Frames(30);
    EXPECT_NEAR(window->GetNode().LocalScale().x, 1.0f, 1e-3f);
    auto& ui = world.GetSystem<engine::UiSystem>();
    auto* close = window->GetNode().Find("Panel/Close")->GetComponent<engine::Button>();
    ASSERT_NE(close, nullptr);
    const engine::Canvas* canvas = manager->GetNode().GetComponent<engine::Canvas>();
    // HitRect is in canvas units while the pointer calls take screen positions, so the centre has
    // to be converted first.
    const engine::Vec2 at = canvas->CanvasToScreen(close->HitRect().Center());
    ui.PointerDown(0, at);
    ui.PointerUp(0, at);
    // Closing is animated too, so frames must pass before the window counts as hidden.
    Frames(30);
    EXPECT_FALSE(manager->IsShow(EWindowType::Example));
    EXPECT_EQ(log.Count(ELogLevel::Error), 0) << ::testing::PrintToString(log.Messages());
}

TEST_F(WindowContent, DataWindowShowsItsTitle) {
    manager->Show(EWindowType::ExampleWithParam, std::make_shared<ExampleWindowData>("Hello"));
    loader.Finish();
    BaseWindow* window = manager->FindWindow(EWindowType::ExampleWithParam);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->GetNode().Find("Panel/Title")->GetComponent<engine::Text>()->text, "Hello");
}

TEST(WindowInstallers, BindTheManagerAndTheJoystickWhenTheContainerStarts) {
    engine::ComponentRegistry registry;
    engine::RegisterEngineTypes(registry);
    RegisterUiComponents(registry);
    RegisterInputComponents(registry);
    engine::AssetCatalogue catalogue(registry);
    catalogue.Scan(DRILL_CONTENT_DIR);
    engine::World world;
    engine::UiSystem::Install(world);
    {
        // The inner scope ends the container before the world and the catalogue it refers to.
        // Shutdown is called inside it, while the bound objects still exist.
        engine::Container container(&world);
        container.Bind<engine::AssetCatalogue>().FromInstance(&catalogue);
        catalogue.Get<UiModuleInstaller>("ui-manager-installer").InstallBindings(container);
        catalogue.Get<GameInputInstaller>("joystick-input-installer").InstallBindings(container);
        container.FinishInstallation();
        container.AttachTo(world);
        // made at start, in the persistent scene
        ASSERT_EQ(world.Scenes().Persistent().Roots().size(), 2u);
        auto& input = container.Resolve<IInputController>();
        auto& ui = container.Resolve<IUIManager>();
        // The interface and the class must resolve to one object; two bindings with an instance
        // each would pass everything else up to here.
        EXPECT_EQ(&ui, static_cast<IUIManager*>(&container.Resolve<UIManager>()));
        world.Frame(1.0f / 60);
        EXPECT_EQ(input.Direction2D(), engine::Vec2(0, 0));

        ui.Show(EWindowType::Example, nullptr);
        // Show only requests the template, so the window is not shown until the loader has
        // answered.
        EXPECT_FALSE(ui.IsShow(EWindowType::Example));
        world.Frame(1.0f / 60); // the catalogue loader answers at the next tick
        EXPECT_TRUE(ui.IsShow(EWindowType::Example));
        world.Shutdown();
    }
}

} // namespace
