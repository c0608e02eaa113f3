// The example window popped in over the demo scene, through the real window
// shell (SDL's offscreen driver, Mesa's software rasteriser), compared with
// the committed picture. Only the window's opaque panel is compared: the demo
// scene behind it has its own golden test and may change on its own.
// DRILL_UPDATE_GOLDEN=1 writes a new picture after an intended change of the
// look; look at it before committing.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>

#include "GoldenCompare.h"
#include "engine/EngineTypes.h"
#include "engine/anim/Animator.h"
#include "engine/camera/CameraBrain.h"
#include "engine/content/AssetCatalogue.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/content/Prefab.h"
#include "engine/platform/Application.h"
#include "engine/platform/PlatformRegistration.h"
#include "engine/render/IRenderBackend.h"
#include "engine/render/Image.h"
#include "engine/render/RenderSystem.h"
#include "engine/scene/Scene.h"
#include "engine/scene/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"
#include "game/ui/CatalogueWindowTemplateLoader.h"
#include "game/ui/ExampleWindows.h"
#include "game/ui/UIManager.h"
#include "game/ui/UiRegistration.h"
#include "game/vehicle/input/CustomJoystick.h"
#include "game/vehicle/input/InputRegistration.h"

using namespace engine;
using golden::ExpectLikeGolden;

// The demo scene rendered through the real window shell, with the UI system
// and the game's UI and input types registered.
struct GoldenScene {
    Application app;
    ComponentRegistry registry;
    AssetCatalogue catalogue{registry};
    World world;
    RenderSystem* rs = nullptr;
    UiSystem* ui = nullptr;

    bool Open(std::string& error) {
        ApplicationConfig config;
        config.hidden = true;
        if (!app.Init(config, &error)) return false;
        auto backend = app.CreateRenderBackend(&error);
        if (!backend) return false;
        RegisterEngineTypes(registry);
        RegisterPlatformComponents(registry);
        game::RegisterUiComponents(registry);
        game::RegisterInputComponents(registry);
        catalogue.Scan(DRILL_CONTENT_DIR);
        world.AddSystem(std::make_unique<CameraBrain>(), system_order::Cameras);
        rs = &world.AddSystem(std::make_unique<RenderSystem>(std::move(backend)), system_order::Renderer);
        rs->SetViewportSize(app.DrawableSize());
        ui = &UiSystem::Install(world);
        ui->SetScreen(Vec2(app.DrawableSize()));
        world.Scenes().SetSource(&catalogue.SceneSource());
        return world.Scenes().LoadScene("demo", ELoadSceneMode::Single, &error) != nullptr;
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            world.Frame(1.0f / 60.0f);
            rs->FinishFrame();
        }
    }
    ~GoldenScene() { world.Shutdown(); }
};

TEST(WindowGolden, ExampleWindowOverTheDemoScene) {
    GoldenScene g;
    std::string error;
    ASSERT_TRUE(g.Open(error)) << error;
    Node* managerNode = g.world.Scenes().Persistent().CreateRoot("UIManager");
    managerNode->AddComponent<Canvas>()->sortingOrder = 100;
    managerNode->AddComponent<RectTransform>();
    auto* manager = managerNode->AddComponent<game::UIManager>();
    game::CatalogueWindowTemplateLoader loader(g.catalogue);
    manager->SetTemplateLoader(&loader);
    manager->Show(game::EWindowType::Example);
    loader.Tick();
    ASSERT_TRUE(manager->IsShow(game::EWindowType::Example));
    g.Frames(45);

    game::BaseWindow* window = manager->FindWindow(game::EWindowType::Example);
    EXPECT_TRUE(window->animator->IsInState("Shown"));
    // The panel without its rounded corners, where the scene shows through.
    const UiRect panel = managerNode->GetComponent<Canvas>()->CanvasToScreen(
        window->GetNode().Find("Panel")->GetComponent<RectTransform>()->CanvasRect());
    const UiRect inner{panel.min + Vec2{28, 28}, panel.size - Vec2{56, 56}};
    Image actual;
    ASSERT_TRUE(g.rs->ReadPixels(actual));
    ExpectLikeGolden(actual, inner, "example-window");
}

TEST(WindowGolden, JoystickUnderTheFinger) {
    GoldenScene g;
    std::string error;
    ASSERT_TRUE(g.Open(error)) << error;
    auto copy = g.catalogue.Get<Prefab>("joystick-input").Build(&error);
    ASSERT_TRUE(copy) << error;
    g.world.Scenes().Persistent().AddRoot(std::move(copy));
    g.Frames(2);
    // press in the lower half and drag up and to the right
    g.ui->PointerDown(0, {270, 760});
    g.ui->PointerMove(0, {330, 700});
    g.Frames(3);
    auto* joystick = g.world.Scenes().Persistent().Find("JoystickInput/Joystick")->GetComponent<game::CustomJoystick>();
    ASSERT_NE(joystick, nullptr);
    EXPECT_TRUE(joystick->pointerDowned);
    EXPECT_GT(joystick->Direction().x, 0.5f);
    EXPECT_GT(joystick->Direction().y, 0.5f);
    // The handle is nearly opaque: compare it, not the see-through background
    // that shows whatever the demo camera looks at.
    const Canvas* canvas = g.world.Scenes().Persistent().Find("JoystickInput")->GetComponent<Canvas>();
    const UiRect handle = canvas->CanvasToScreen(joystick->handle->CanvasRect());
    // background radius 180 units: 90 px in the half-size window
    EXPECT_NEAR(handle.Center().x, 270 + joystick->Direction().x * 90, 2);
    const UiRect inner{handle.min + Vec2{8, 8}, handle.size - Vec2{16, 16}};
    Image actual;
    ASSERT_TRUE(g.rs->ReadPixels(actual));
    ExpectLikeGolden(actual, inner, "joystick");
}
