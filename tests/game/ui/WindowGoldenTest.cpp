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

// Compares `actual` inside `region` (window pixels) with the golden picture `name`.
static void ExpectLikeGolden(const Image& actual, const UiRect& region, const std::string& name) {
    std::string error;
    const std::string golden = std::string(DRILL_TEST_DATA_DIR) + "/golden/" + name + ".png";
    if (std::getenv("DRILL_UPDATE_GOLDEN")) {
        ASSERT_TRUE(WritePng(golden, actual, &error)) << error;
        GTEST_SKIP() << "wrote " << golden;
    }
    Image expected;
    ASSERT_TRUE(ReadPng(golden, expected, &error)) << error << " (DRILL_UPDATE_GOLDEN=1 writes it)";
    ASSERT_EQ(expected.width, actual.width);
    ASSERT_EQ(expected.height, actual.height);
    Image diff;
    const ImageDifference d = CompareImages(Shrink(Crop(expected, region), 4), Shrink(Crop(actual, region), 4), 12, &diff);
    ASSERT_TRUE(d.sameSize);
    const int64_t allowed = int64_t(region.size.x * region.size.y) / 16 / 200;
    if (d.pixelsOverThreshold > allowed) {
        const auto out = std::filesystem::current_path();
        WritePng((out / (name + "-actual.png")).string(), actual);
        FAIL() << d.pixelsOverThreshold << " pixels of the shrunk region differ by more than 12 (allowed " << allowed
               << ", max delta " << d.maxChannelDelta << "); see " << (out / (name + "-actual.png")).string();
    }
}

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
