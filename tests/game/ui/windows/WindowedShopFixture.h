#pragma once
// The shop fixture with a real (hidden) window and renderer: the game booted
// into `scene` from the given saves, drawn at the phone size when
// DRILL_WINDOW_SHOTS asks for pictures.
#include <cstdlib>
#include <memory>
#include <string>

#include "ShopWindowFixture.h"
#include "engine/camera/CameraBrain.h"
#include "engine/platform/Application.h"
#include "engine/render/IRenderBackend.h"
#include "engine/render/RenderSystem.h"

namespace game::test {

class WindowedShopFixture : public ShopWindowFixture {
protected:
    void BootWindowed(const std::string& progression, const std::string& user, const char* scene) {
        Write("ProgressionSaveModel.dgs", progression);
        Write("UserSaveModel.dgs", user);
        shots = std::getenv("DRILL_WINDOW_SHOTS");
        engine::ApplicationConfig config;
        config.hidden = true;
        config.msaaSamples = 0;
        if (shots) config.size = ShotSize();
        std::string error;
        ASSERT_TRUE(app.Init(config, &error)) << error;
        auto backend = app.CreateRenderBackend(&error);
        ASSERT_TRUE(backend) << error;
        GameBootOptions options;
        options.contentDir = DRILL_CONTENT_DIR;
        options.dataDir = dataDir;
        options.scene = scene;
        options.headless = false;
        options.registerTypes = RegisterGameTypes;
        options.beforeInstall = [&](engine::World& world, engine::Container& container) {
            world.AddSystem(std::make_unique<engine::CameraBrain>(), engine::system_order::Cameras);
            rs = &world.AddSystem(std::make_unique<engine::RenderSystem>(std::move(backend)), engine::system_order::Renderer);
            rs->SetViewportSize(app.DrawableSize());
            engine::UiSystem::Install(world).SetScreen(engine::Vec2(app.DrawableSize()));
            container.Bind<engine::IRumble>().FromInstance(&rumble);
        };
        boot = std::make_unique<GameBoot>(std::move(options));
        ASSERT_TRUE(boot->Start(&error)) << error;
        ui = &boot->GetContainer().Resolve<UIManager>();
    }

    ~WindowedShopFixture() override {
        boot.reset(); // the world goes before the renderer's window
    }

    engine::Application app;
    engine::RenderSystem* rs = nullptr;
    const char* shots = nullptr; // DRILL_WINDOW_SHOTS: where pictures go, if anywhere
};

} // namespace game::test
