// Renders a corner of the underground (three layers of platforms, some broken
// mid-flight, items lying awake on the layer below) into world-scene.png in the
// test's working folder, so the looks can be checked by eye. Skipped where no
// OpenGL context can be made.
#include <gtest/gtest.h>

#include <memory>

#include "engine/camera/Camera.h"
#include "engine/camera/CameraBrain.h"
#include "engine/platform/Application.h"
#include "engine/render/DirectionalLight.h"
#include "engine/render/Image.h"
#include "engine/render/RenderSystem.h"
#include "game/world/Platform.h"
#include "game/world/PlatformsController.h"
#include "game/world/PlatformsLayer.h"
#include "tests/game/world/WorldFixture.h"

namespace game::world_test {
namespace {

// Grass on top, then gold, then crystal; every platform carries something.
constexpr const char* kShowcaseLayers = R"({
  "type": "LevelPlatformsConfig",
  "dropTypeMaterial": [
    { "MaterialType": "Grass", "ActiveMaterial": "world-platform-grass-active",
      "InactiveMaterial": "world-platform-grass-inactive",
      "ActiveDropMaterial": "world-drop-sleep-grass-active", "InactiveDropMaterial": "world-drop-sleep-grass-inactive" },
    { "MaterialType": "Gold", "ActiveMaterial": "world-platform-gold-active",
      "InactiveMaterial": "world-platform-gold-inactive",
      "ActiveDropMaterial": "world-drop-sleep-gold-active", "InactiveDropMaterial": "world-drop-sleep-gold-inactive" },
    { "MaterialType": "Crystal", "ActiveMaterial": "world-platform-crystal-active",
      "InactiveMaterial": "world-platform-crystal-inactive",
      "ActiveDropMaterial": "world-drop-sleep-crystal-active", "InactiveDropMaterial": "world-drop-sleep-crystal-inactive" }
  ],
  "defaultDropItemNormalMat": "world-item-ore",
  "layerMaterials": ["Grass", "Gold", "Crystal"],
  "tiersData": [ { "StartLayerIdx": 0, "Tier": 0 } ]
})";
constexpr const char* kEverythingDrops = R"({ "type": "PlatformsDropConfig", "dropItemsDatas": [
  { "PlatformMaterialType": "Grass", "ItemsWeights": [ { "DropItemType": "Default", "Weight": 2 },
    { "DropItemType": "Coin", "Weight": 2 }, { "DropItemType": "Crystal", "Weight": 1 },
    { "DropItemType": "RewardItem", "Weight": 1 } ] },
  { "PlatformMaterialType": "Gold", "ItemsWeights": [ { "DropItemType": "Coin", "Weight": 1 } ] },
  { "PlatformMaterialType": "Crystal", "ItemsWeights": [ { "DropItemType": "Crystal", "Weight": 1 } ] } ] })";

class WorldScreenshotTest : public WorldFixture {
protected:
    void SetUp() override {
        engine::ApplicationConfig config;
        config.hidden = true;
        config.size = {540, 720};
        std::string error;
        if (!app.Init(config, &error)) GTEST_SKIP() << "no window: " << error;
        auto backend = app.CreateRenderBackend(&error);
        if (!backend) GTEST_SKIP() << "no renderer: " << error;
        world.AddSystem(std::make_unique<engine::CameraBrain>(), engine::system_order::Cameras);
        rs = &world.AddSystem(std::make_unique<engine::RenderSystem>(std::move(backend)),
                              engine::system_order::Renderer);
        rs->SetViewportSize(app.DrawableSize());
    }

    // The renderer goes before the window it draws into.
    void TearDown() override { world.Shutdown(); }

    void Frame() {
        app.PumpEvents();
        world.Frame(1.0f / 60.0f);
        rs->FinishFrame();
    }

    engine::Application app;
    engine::RenderSystem* rs = nullptr;
};

TEST_F(WorldScreenshotTest, UndergroundCornerWithBrokenPlatformsAndLyingItems) {
    engine::Node* sky = island->CreateChild("Environment");
    auto* env = sky->AddComponent<engine::RenderEnvironment>();
    env->ambient = 0.6f;
    engine::Node* sun = island->CreateChild("Sun");
    sun->SetEulerAngles({50, 35, 0});
    sun->AddComponent<engine::DirectionalLight>();
    engine::Node* cam = island->CreateChild("Camera");
    cam->SetPosition({-3.5f, 5.0f, -10.5f});
    cam->LookAt({0.0f, -1.4f, 0.0f});
    cam->AddComponent<engine::Camera>();

    AddAsset<LevelPlatformsConfig>("test-showcase-layers", kShowcaseLayers);
    const auto& drops = AddAsset<PlatformsDropConfig>("test-everything-drops", kEverythingDrops);
    PlatformsController& c = MakeController({{{6, 3, 4}, {0, -1.5f, 0}}}, "test-showcase-layers", 2);
    c.SetServices(&bus, pool, &drops);
    c.StartGeneration(0);
    for (int i = 0; i < 40; ++i) Frame(); // the active layer's fade-in from white

    // Items of these hop onto the gold layer and lie there, bobbing.
    auto& top = c.GetCurrentLayerPlatforms();
    for (int i : {22, 17, 14, 9, 3}) top[static_cast<size_t>(i)]->Destruct(false);
    for (int i = 0; i < 90; ++i) Frame();
    // Caught mid-break: pieces flying apart and shrinking away.
    for (int i : {15, 8}) top[static_cast<size_t>(i)]->Destruct(false);
    for (int i = 0; i < 12; ++i) Frame();

    engine::Image image;
    ASSERT_TRUE(rs->ReadPixels(image));
    std::string error;
    ASSERT_TRUE(engine::WritePng("world-scene.png", image, &error)) << error;
    EXPECT_GT(image.width, 0);
    EXPECT_GT(image.height, 0);
}

} // namespace
} // namespace game::world_test
