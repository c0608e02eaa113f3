// Renders the demo scene through the real window shell (SDL's offscreen
// driver on Mesa's software rasteriser) and compares it with the committed
// picture. Set DRILL_UPDATE_GOLDEN=1 to write a new golden image after an
// intended change of the look; look at it before committing.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "engine/camera/CameraBrain.h"
#include "engine/camera/CameraRegistration.h"
#include "engine/content/AssetCatalogue.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/content/ContentRegistration.h"
#include "engine/platform/Application.h"
#include "engine/platform/PlatformRegistration.h"
#include "engine/render/GlRenderBackend.h"
#include "engine/render/IRenderBackend.h"
#include "engine/render/Image.h"
#include "engine/render/RenderRegistration.h"
#include "engine/render/RenderSystem.h"
#include "engine/scene/World.h"

using namespace engine;

namespace {

// The demo scene after 30 fixed frames, drawn by `backend` in the app's context.
Image RenderDemo(Application& app, std::unique_ptr<IRenderBackend> backend) {
    ComponentRegistry registry;
    RegisterContentTypes(registry);
    RegisterCameraComponents(registry);
    RegisterRenderComponents(registry);
    RegisterPlatformComponents(registry);
    AssetCatalogue catalogue(registry);
    catalogue.Scan(DRILL_CONTENT_DIR);

    World world;
    world.AddSystem(std::make_unique<CameraBrain>(), system_order::Cameras);
    RenderSystem& rs = world.AddSystem(std::make_unique<RenderSystem>(std::move(backend)), system_order::Renderer);
    rs.SetViewportSize(app.DrawableSize());
    world.Scenes().SetSource(&catalogue.SceneSource());
    std::string error;
    EXPECT_TRUE(world.Scenes().LoadScene("demo", ELoadSceneMode::Single, &error)) << error;
    for (int i = 0; i < 30; ++i) {
        world.Frame(1.0f / 60.0f);
        rs.FinishFrame();
    }
    Image image;
    EXPECT_TRUE(rs.ReadPixels(image));
    return image;
}

} // namespace

TEST(GoldenImage, DemoSceneLooksAsCommitted) {
    Application app;
    ApplicationConfig config;
    config.hidden = true;
    std::string error;
    ASSERT_TRUE(app.Init(config, &error)) << error;
    auto backend = app.CreateRenderBackend(&error);
    ASSERT_TRUE(backend) << error;
    const Image actual = RenderDemo(app, std::move(backend));
    ASSERT_GT(actual.width, 0);

    const std::string golden = std::string(DRILL_TEST_DATA_DIR) + "/golden/demo.png";
    if (std::getenv("DRILL_UPDATE_GOLDEN")) {
        ASSERT_TRUE(WritePng(golden, actual, &error)) << error;
        GTEST_SKIP() << "wrote " << golden;
    }
    Image expected;
    ASSERT_TRUE(ReadPng(golden, expected, &error)) << error << " (DRILL_UPDATE_GOLDEN=1 writes it)";

    Image diff;
    const ImageDifference d = CompareImages(expected, actual, 12, &diff);
    ASSERT_TRUE(d.sameSize) << "golden " << expected.width << "x" << expected.height << ", rendered " << actual.width
                            << "x" << actual.height;
    // A few pixels may differ along edges between Mesa builds; a real change moves thousands.
    const int64_t allowed = int64_t(actual.width) * actual.height / 500;
    if (d.pixelsOverThreshold > allowed) {
        const auto out = std::filesystem::current_path();
        WritePng((out / "golden-demo-actual.png").string(), actual);
        WritePng((out / "golden-demo-diff.png").string(), diff);
        FAIL() << d.pixelsOverThreshold << " pixels differ by more than 12 (allowed " << allowed
               << "), max delta " << d.maxChannelDelta << "; see " << (out / "golden-demo-diff.png").string()
               << " (red: differs) and golden-demo-actual.png";
    }
}

// A single-sampled frame goes straight into the window; without the window's
// size to go by, the backend draws into a target of its own and copies it over.
// Both must show the same picture, but for the last bit of a few dozen pixels:
// the rasteriser rounds into the window's BGRA a little differently from RGBA.
TEST(GoldenImage, WindowAndOwnTargetShowTheSamePicture) {
    Application app;
    ApplicationConfig config;
    config.hidden = true;
    config.msaaSamples = 0;
    std::string error;
    ASSERT_TRUE(app.Init(config, &error)) << error;
    auto direct = app.CreateRenderBackend(&error);
    ASSERT_TRUE(direct) << error;
    const Image inWindow = RenderDemo(app, std::move(direct));

    GlBackendOptions options;
    options.msaaSamples = 0;
    auto own = CreateGlRenderBackend(options, &error);
    ASSERT_TRUE(own) << error;
    const Image inOwnTarget = RenderDemo(app, std::move(own));

    ASSERT_EQ(inWindow.width, inOwnTarget.width);
    ASSERT_EQ(inWindow.height, inOwnTarget.height);
    const ImageDifference d = CompareImages(inWindow, inOwnTarget, 1, nullptr);
    EXPECT_EQ(d.pixelsOverThreshold, 0) << "max delta " << d.maxChannelDelta;
}
