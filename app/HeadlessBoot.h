#pragma once
// The boot options of a headless game as the runner plays it: the cameras,
// with `withUi` the UI a scripted finger reaches the joystick through, and a
// renderer that draws nothing (nobody looks at the frames). The runner and the
// benchmarks that play like it boot through here.
#include <filesystem>
#include <cstdint>
#include <memory>

#include "engine/camera/CameraBrain.h"
#include "engine/render/RenderSystem.h"
#include "engine/scene/World.h"
#include "engine/ui/UiSystem.h"
#include "game/DevelopmentTypes.h"
#include "game/core/GameBoot.h"

namespace game {

inline GameBootOptions HeadlessBootOptions(const std::filesystem::path& contentDir,
                                           const std::filesystem::path& dataDir, uint64_t seed, bool withUi) {
    GameBootOptions options;
    options.contentDir = contentDir;
    options.dataDir = dataDir;
    options.seed = seed;
    options.headless = true;
    options.registerTypes = RegisterDevelopmentTypes;
    options.beforeInstall = [withUi](engine::World& world, engine::Container&) {
        world.AddSystem(std::make_unique<engine::CameraBrain>(), engine::system_order::Cameras);
        if (withUi) engine::UiSystem::Install(world);
        world.AddSystem(std::make_unique<engine::RenderSystem>(), engine::system_order::Renderer).SetDrawing(false);
    };
    return options;
}

} // namespace game
