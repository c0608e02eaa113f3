// Renders the demo scene through the real window shell (SDL's offscreen
// driver on Mesa's software rasteriser) and compares it with the committed
// picture. Set DRILL_UPDATE_GOLDEN=1 to write a new golden image after an
// intended change of the look; look at it before committing.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "engine/camera/Camera.h"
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
#include "engine/render/DirectionalLight.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderRegistration.h"
#include "engine/render/RenderSystem.h"
#include "engine/scene/Scene.h"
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

// Compares `actual` with the committed golden/<name>.png (DRILL_UPDATE_GOLDEN=1 rewrites it);
// on a mismatch leaves the picture and a diff in the working folder.
void ExpectLooksAsCommitted(const Image& actual, const std::string& name) {
    std::string error;
    const std::string golden = std::string(DRILL_TEST_DATA_DIR) + "/golden/" + name + ".png";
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
        const std::string actualPath = (out / ("golden-" + name + "-actual.png")).string();
        const std::string diffPath = (out / ("golden-" + name + "-diff.png")).string();
        WritePng(actualPath, actual);
        WritePng(diffPath, diff);
        FAIL() << d.pixelsOverThreshold << " pixels differ by more than 12 (allowed " << allowed
               << "), max delta " << d.maxChannelDelta << "; see " << diffPath << " (red: differs) and " << actualPath;
    }
}

// A small open view built in code: a lawn, a red block and a white tower under
// a sky that fills the upper part of the frame. The camera starts level, looking
// across the lawn at the block.
struct OpenView {
    World world;
    RenderSystem* rs = nullptr;
    Node* camera = nullptr;
    Material lawn, red, white;
    Node* block = nullptr;

    OpenView(Application& app, std::unique_ptr<IRenderBackend> backend) {
        world.AddSystem(std::make_unique<CameraBrain>(), system_order::Cameras);
        rs = &world.AddSystem(std::make_unique<RenderSystem>(std::move(backend)), system_order::Renderer);
        rs->SetViewportSize(app.DrawableSize());
        lawn.baseColor = Color::Hex(0x7BD65A);
        red.baseColor = Color::Hex(0xE0302A);
        white.baseColor = Color::Hex(0xF2F2F2);

        Scene& scene = world.Scenes().CreateScene("Open");
        scene.CreateRoot("Environment")->AddComponent<RenderEnvironment>();
        Node* sun = scene.CreateRoot("Sun");
        sun->SetEulerAngles({50, 35, 0});
        sun->AddComponent<DirectionalLight>();
        Node* ground = scene.CreateRoot("Lawn");
        ground->AddComponent<MeshRenderer>(MeshDesc{EMeshShape::Plane, {60, 0, 60}}, &lawn);
        block = scene.CreateRoot("Block");
        block->SetPosition({0, 1.5f, 0});
        block->AddComponent<MeshRenderer>(MeshDesc{EMeshShape::BevelledBox, {3, 3, 3}}, &red);
        Node* tower = scene.CreateRoot("Tower");
        tower->SetPosition({-4, 4, 6});
        tower->AddComponent<MeshRenderer>(MeshDesc{EMeshShape::Cylinder, {1.5f, 8, 1.5f}}, &white);
        camera = scene.CreateRoot("Camera");
        camera->AddComponent<Camera>();
        camera->SetPosition({0, 2.5f, -20});
        camera->LookAt({0, 2.5f, 0});
    }
    Image Draw(int frames = 1) {
        for (int i = 0; i < frames; ++i) {
            world.Frame(1.0f / 60.0f);
            rs->FinishFrame();
        }
        Image image;
        EXPECT_TRUE(rs->ReadPixels(image));
        return image;
    }
};

// Pixels of `image` within `tolerance` of the colour of a lit red block.
int64_t ReddishPixels(const Image& image) {
    int64_t n = 0;
    for (size_t i = 0; i + 3 < image.rgba.size(); i += 4) {
        const int r = image.rgba[i], g = image.rgba[i + 1], b = image.rgba[i + 2];
        if (r > 120 && r > 2 * g && r > 2 * b) ++n;
    }
    return n;
}

// Opens the hidden window a test draws in, and its renderer; false with the
// reason in `error` otherwise.
bool OpenWindow(Application& app, std::unique_ptr<IRenderBackend>& backend, std::string& error) {
    ApplicationConfig config;
    config.hidden = true;
    if (!app.Init(config, &error)) return false;
    backend = app.CreateRenderBackend(&error);
    return backend != nullptr;
}

} // namespace

TEST(GoldenImage, OpenViewShowsItsSkyAsCommitted) {
    Application app;
    std::unique_ptr<IRenderBackend> backend;
    std::string error;
    ASSERT_TRUE(OpenWindow(app, backend, error)) << error;
    OpenView view(app, std::move(backend));
    const Image actual = view.Draw(2);
    ASSERT_GT(actual.width, 0);
    ExpectLooksAsCommitted(actual, "open-sky");
}

// Where the scene leaves pixels uncovered, the sky must paint them: a turn of
// the camera away from the block leaves nothing of it on screen, and the frame
// is the same as the one a fresh renderer draws from there.
TEST(GoldenImage, FrameAfterACameraTurnHoldsNothingOfTheFrameBefore) {
    for (const int samples : {0, 4}) {
        SCOPED_TRACE(samples ? "multisampled target" : "straight into the window");
        Application app;
        ApplicationConfig config;
        config.hidden = true;
        config.msaaSamples = samples;
        std::string error;
        ASSERT_TRUE(app.Init(config, &error)) << error;
        const auto upward = Vec3{0, 3, 1}; // from the block up into the open sky
        Image after;
        {
            auto backend = app.CreateRenderBackend(&error);
            ASSERT_TRUE(backend) << error;
            OpenView turned(app, std::move(backend));
            const Image before = turned.Draw(2);
            ASSERT_GT(ReddishPixels(before), int64_t(before.width) * before.height / 50) << "the block is in view";
            turned.camera->LookAt(turned.camera->Position() + upward);
            after = turned.Draw();
            EXPECT_EQ(ReddishPixels(after), 0);
        }
        auto freshBackend = app.CreateRenderBackend(&error);
        ASSERT_TRUE(freshBackend) << error;
        OpenView fresh(app, std::move(freshBackend));
        fresh.camera->LookAt(fresh.camera->Position() + upward);
        const Image expected = fresh.Draw();
        ASSERT_EQ(after.width, expected.width);
        ASSERT_EQ(after.height, expected.height);
        const ImageDifference d = CompareImages(expected, after, 2, nullptr);
        EXPECT_EQ(d.pixelsOverThreshold, 0) << "max delta " << d.maxChannelDelta;
    }
}

TEST(GoldenImage, DemoSceneLooksAsCommitted) {
    Application app;
    std::unique_ptr<IRenderBackend> backend;
    std::string error;
    ASSERT_TRUE(OpenWindow(app, backend, error)) << error;
    const Image actual = RenderDemo(app, std::move(backend));
    ASSERT_GT(actual.width, 0);
    ExpectLooksAsCommitted(actual, "demo");
}

namespace {
// A hidden single-sampled window, to draw the demo in twice.
bool OpenSingleSampled(Application& app, std::string& error) {
    ApplicationConfig config;
    config.hidden = true;
    config.msaaSamples = 0;
    return app.Init(config, &error);
}
// The same size, and no channel of any pixel apart by more than `threshold`.
void ExpectSamePicture(const Image& a, const Image& b, int threshold) {
    ASSERT_EQ(a.width, b.width);
    ASSERT_EQ(a.height, b.height);
    const ImageDifference d = CompareImages(a, b, threshold, nullptr);
    EXPECT_EQ(d.pixelsOverThreshold, 0) << "max delta " << d.maxChannelDelta;
}
} // namespace

// A single-sampled frame goes straight into the window; without the window's
// size to go by, the backend draws into a target of its own and copies it over.
// Both must show the same picture, but for the last bit of a few dozen pixels:
// the rasteriser rounds into the window's BGRA a little differently from RGBA.
TEST(GoldenImage, WindowAndOwnTargetShowTheSamePicture) {
    Application app;
    std::string error;
    ASSERT_TRUE(OpenSingleSampled(app, error)) << error;
    auto direct = app.CreateRenderBackend(&error);
    ASSERT_TRUE(direct) << error;
    const Image inWindow = RenderDemo(app, std::move(direct));

    GlBackendOptions options;
    options.msaaSamples = 0;
    auto own = CreateGlRenderBackend(options, &error);
    ASSERT_TRUE(own) << error;
    ExpectSamePicture(inWindow, RenderDemo(app, std::move(own)), 1);
}

// Where the context has base instances, each draw names its first instance
// and the instance attributes are set once per upload; elsewhere every draw
// sets them again. Both must draw the same picture, to the bit.
TEST(GoldenImage, DrawsNamingTheirFirstInstanceShowTheSamePicture) {
    Application app;
    std::string error;
    ASSERT_TRUE(OpenSingleSampled(app, error)) << error;
    GlBackendOptions options;
    options.msaaSamples = 0;
    auto named = CreateGlRenderBackend(options, &error);
    ASSERT_TRUE(named) << error;
    const Image withBase = RenderDemo(app, std::move(named));
    options.baseInstances = false;
    auto pointed = CreateGlRenderBackend(options, &error);
    ASSERT_TRUE(pointed) << error;
    ExpectSamePicture(withBase, RenderDemo(app, std::move(pointed)), 0);
}

// Still casters are kept in a shadow map of their own. A block that stood
// still, then moves, then stands still again must leave no shadow where it
// was: at every step the frame is the one a fresh renderer draws of the scene.
TEST(GoldenImage, ShadowOfACasterThatMovedIsWhereTheCasterIs) {
    Application app;
    std::unique_ptr<IRenderBackend> backend;
    std::string error;
    ASSERT_TRUE(OpenWindow(app, backend, error)) << error;
    OpenView kept(app, std::move(backend));
    const int settle = int(kept.rs->Settings().stillFrames) + 2;
    const Image first = kept.Draw(settle);
    ASSERT_GT(kept.rs->Stats().stillCasters, 0u) << "the scene's casters are kept by now";
    Node* block = kept.block;

    struct Step {
        const char* what;
        int frames;
        Vec3 step; // moved by this every frame
    };
    const Step steps[] = {{"while it moves", 3, {0.6f, 0, 0.4f}}, {"once it stands still again", settle, {0, 0, 0}}};
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        Image now;
        for (int i = 0; i < s.frames; ++i) {
            block->SetPosition(block->Position() + s.step);
            now = kept.Draw();
        }
        auto freshBackend = app.CreateRenderBackend(&error);
        ASSERT_TRUE(freshBackend) << error;
        OpenView fresh(app, std::move(freshBackend));
        fresh.block->SetPosition(block->Position());
        const Image expected = fresh.Draw();
        ASSERT_EQ(now.width, expected.width);
        ASSERT_EQ(now.height, expected.height);
        const ImageDifference d = CompareImages(expected, now, 2, nullptr);
        EXPECT_EQ(d.pixelsOverThreshold, 0) << "max delta " << d.maxChannelDelta;
        EXPECT_GT(CompareImages(first, now, 12, nullptr).pixelsOverThreshold, 1000) << "the block and its shadow moved";
    }
}
