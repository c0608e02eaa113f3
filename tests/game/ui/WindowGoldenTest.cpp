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

namespace {

Image Crop(const Image& from, const UiRect& r) {
    Image out;
    const int x0 = std::max(0, int(r.min.x)), y0 = std::max(0, int(r.min.y));
    const int x1 = std::min(from.width, int(r.Max().x)), y1 = std::min(from.height, int(r.Max().y));
    out.width = std::max(0, x1 - x0);
    out.height = std::max(0, y1 - y0);
    out.rgba.resize(size_t(out.width) * out.height * 4);
    for (int y = 0; y < out.height; ++y)
        std::copy_n(&from.rgba[(size_t(y0 + y) * from.width + x0) * 4], size_t(out.width) * 4, &out.rgba[size_t(y) * out.width * 4]);
    return out;
}

// Box-filtered to 1/k size: edge anti-aliasing differs between rasteriser
// versions and MSAA settings, a moved or recoloured element does not.
Image Shrink(const Image& from, int k) {
    Image out;
    out.width = from.width / k;
    out.height = from.height / k;
    out.rgba.resize(size_t(out.width) * out.height * 4);
    for (int y = 0; y < out.height; ++y)
        for (int x = 0; x < out.width; ++x)
            for (int c = 0; c < 4; ++c) {
                int sum = 0;
                for (int dy = 0; dy < k; ++dy)
                    for (int dx = 0; dx < k; ++dx) sum += from.rgba[(size_t(y * k + dy) * from.width + x * k + dx) * 4 + c];
                out.rgba[(size_t(y) * out.width + x) * 4 + c] = uint8_t(sum / (k * k));
            }
    return out;
}

} // namespace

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
    game::BaseWindow* window = manager->FindWindow(game::EWindowType::Example);
    EXPECT_TRUE(window->animator->IsInState("Shown"));
    // The panel without its rounded corners, where the scene shows through.
    const UiRect panel = managerNode->GetComponent<Canvas>()->CanvasToScreen(
        window->GetNode().Find("Panel")->GetComponent<RectTransform>()->CanvasRect());
    const UiRect inner{panel.min + Vec2{28, 28}, panel.size - Vec2{56, 56}};
    Image actual;
    ASSERT_TRUE(rs.ReadPixels(actual));

    const std::string golden = std::string(DRILL_TEST_DATA_DIR) + "/golden/example-window.png";
    if (std::getenv("DRILL_UPDATE_GOLDEN")) {
        ASSERT_TRUE(WritePng(golden, actual, &error)) << error;
        GTEST_SKIP() << "wrote " << golden;
    }
    Image expected;
    ASSERT_TRUE(ReadPng(golden, expected, &error)) << error << " (DRILL_UPDATE_GOLDEN=1 writes it)";
    ASSERT_EQ(expected.width, actual.width);
    ASSERT_EQ(expected.height, actual.height);
    Image diff;
    const ImageDifference d = CompareImages(Shrink(Crop(expected, inner), 4), Shrink(Crop(actual, inner), 4), 12, &diff);
    ASSERT_TRUE(d.sameSize);
    const int64_t allowed = int64_t(inner.size.x * inner.size.y) / 16 / 200;
    if (d.pixelsOverThreshold > allowed) {
        const auto out = std::filesystem::current_path();
        WritePng((out / "golden-window-actual.png").string(), actual);
        WritePng((out / "golden-window-diff.png").string(), diff);
        FAIL() << d.pixelsOverThreshold << " pixels of the shrunk panel differ by more than 12 (allowed " << allowed
               << ", max delta " << d.maxChannelDelta << "); see "
               << (out / "golden-window-diff.png").string();
    }
    world.Shutdown();
}
