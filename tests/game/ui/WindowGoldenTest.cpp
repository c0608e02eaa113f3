// The example window popped in over the demo scene, through the real window
// shell (SDL's offscreen driver, Mesa's software rasteriser), compared with
// the committed picture. DRILL_UPDATE_GOLDEN=1 writes a new one after an
// intended change of the look; look at it before committing.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "engine/EngineTypes.h"
#include "engine/anim/Animator.h"
#include "engine/camera/CameraBrain.h"
#include "engine/content/AssetCatalogue.h"
#include "engine/content/ComponentRegistry.h"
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

using namespace engine;

TEST(WindowGolden, ExampleWindowOverTheDemoScene) {
    Application app;
    ApplicationConfig config;
    config.hidden = true;
    std::string error;
    ASSERT_TRUE(app.Init(config, &error)) << error;
    auto backend = app.CreateRenderBackend(&error);
    ASSERT_TRUE(backend) << error;

    ComponentRegistry registry;
    RegisterEngineTypes(registry);
    RegisterPlatformComponents(registry);
    game::RegisterUiComponents(registry);
    AssetCatalogue catalogue(registry);
    catalogue.Scan(DRILL_CONTENT_DIR);

    World world;
    world.AddSystem(std::make_unique<CameraBrain>(), system_order::Cameras);
    RenderSystem& rs = world.AddSystem(std::make_unique<RenderSystem>(std::move(backend)), system_order::Renderer);
    rs.SetViewportSize(app.DrawableSize());
    UiSystem& ui = UiSystem::Install(world);
    ui.SetScreen(Vec2(app.DrawableSize()));
    world.Scenes().SetSource(&catalogue.SceneSource());
    ASSERT_TRUE(world.Scenes().LoadScene("demo", ELoadSceneMode::Single, &error)) << error;

    Node* managerNode = world.Scenes().Persistent().CreateRoot("UIManager");
    managerNode->AddComponent<Canvas>()->sortingOrder = 100;
    managerNode->AddComponent<RectTransform>();
    auto* manager = managerNode->AddComponent<game::UIManager>();
    game::CatalogueWindowTemplateLoader loader(catalogue);
    manager->SetTemplateLoader(&loader);
    manager->Show(game::EWindowType::Example);
    loader.Tick();
    ASSERT_TRUE(manager->IsShow(game::EWindowType::Example));

    for (int i = 0; i < 45; ++i) {
        world.Frame(1.0f / 60.0f);
        rs.FinishFrame();
    }
    EXPECT_TRUE(manager->FindWindow(game::EWindowType::Example)->animator->IsInState("Shown"));
    Image actual;
    ASSERT_TRUE(rs.ReadPixels(actual));

    const std::string golden = std::string(DRILL_TEST_DATA_DIR) + "/golden/example-window.png";
    if (std::getenv("DRILL_UPDATE_GOLDEN")) {
        ASSERT_TRUE(WritePng(golden, actual, &error)) << error;
        GTEST_SKIP() << "wrote " << golden;
    }
    Image expected;
    ASSERT_TRUE(ReadPng(golden, expected, &error)) << error << " (DRILL_UPDATE_GOLDEN=1 writes it)";
    Image diff;
    const ImageDifference d = CompareImages(expected, actual, 12, &diff);
    ASSERT_TRUE(d.sameSize);
    const int64_t allowed = int64_t(actual.width) * actual.height / 500;
    if (d.pixelsOverThreshold > allowed) {
        const auto out = std::filesystem::current_path();
        WritePng((out / "golden-window-actual.png").string(), actual);
        WritePng((out / "golden-window-diff.png").string(), diff);
        FAIL() << d.pixelsOverThreshold << " pixels differ by more than 12 (allowed " << allowed << "); see "
               << (out / "golden-window-diff.png").string();
    }
    world.Shutdown();
}
