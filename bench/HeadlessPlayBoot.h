#pragma once
// The boot options of a headless game as the runner plays it: no scene (the
// configured start-up scene, as for a player), the cameras, the UI the scripted
// finger reaches the joystick through, and a renderer that draws nothing.
#include <filesystem>
#include <memory>

#include "engine/camera/CameraBrain.h"
#include "engine/render/RenderSystem.h"
#include "engine/scene/World.h"
#include "engine/ui/UiSystem.h"
#include "game/DevelopmentTypes.h"
#include "game/core/GameBoot.h"

namespace bench {

inline game::GameBootOptions HeadlessPlayBootOptions(const std::filesystem::path& dataDir) {
    game::GameBootOptions options;
    options.contentDir = DRILL_CONTENT_DIR;
    options.dataDir = dataDir;
    options.seed = 24301;
    options.headless = true;
    options.registerTypes = game::RegisterDevelopmentTypes;
    options.beforeInstall = [](engine::World& world, engine::Container&) {
        world.AddSystem(std::make_unique<engine::CameraBrain>(), engine::system_order::Cameras);
        engine::UiSystem::Install(world);
        world.AddSystem(std::make_unique<engine::RenderSystem>(), engine::system_order::Renderer).SetDrawing(false);
    };
    return options;
}

} // namespace bench
