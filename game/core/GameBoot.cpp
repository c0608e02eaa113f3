/*
 * Brings up a playable world in a fixed order. The constructor builds the type registry, the
 * catalogue on top of it, the world and the container; Start then indexes content, binds those
 * objects, makes sure physics exists, and hands over to Install and LoadStartScene. Each step
 * leans on the one before: installers resolve what Start has bound, and the first scene loads only
 * once installation is finished. Failures come back as false plus a message, which Start logs and
 * passes to the caller.
 */
#include "game/core/GameBoot.h"

#include <exception>

#include "engine/EngineTypes.h"
#include "engine/content/AssetCatalogue.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "engine/di/Container.h"
#include "engine/physics/PhysicsSettings.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/World.h"
#include "game/core/ApplicationInfo.h"
#include "game/core/BootConfig.h"
#include "game/core/CoreRegistration.h"
#include "game/core/ProjectInstallersConfig.h"
#include "game/save/PendingSaveWrites.h"
#include "game/save/SaveInstallers.h"

namespace game {

// Values the container hands out by reference; they live as long as the boot.
struct GameBoot::Bindings {
    ApplicationInfo application;
    // Filled and bound only when a data folder was given; otherwise the type stays unbound, while
    // `application` carries the empty path.
    PersistentDataFolder dataFolder;
};

GameBoot::GameBoot(GameBootOptions options)
    : _options(std::move(options)), _registry(std::make_unique<engine::ComponentRegistry>()),
      _bindings(std::make_unique<Bindings>()) {
    engine::RegisterEngineTypes(*_registry);
    // A caller's function replaces RegisterCoreTypes rather than adding to it. Types are
    // registered before the catalogue is built on this registry.
    if (_options.registerTypes) _options.registerTypes(*_registry);
    else RegisterCoreTypes(*_registry);
    _catalogue = std::make_unique<engine::AssetCatalogue>(*_registry);
    _world = std::make_unique<engine::World>(_options.seed);
    _container = std::make_unique<engine::Container>(_world.get());
}

GameBoot::~GameBoot() {
    FlushPendingWrites();
    _world->Shutdown();
    // Reset by hand because `_bindings` is declared after `_container` and would otherwise be
    // destroyed first, while the container still holds pointers into it. The world goes last,
    // since the container was built on it.
    _container.reset();
    _world.reset();
}

bool GameBoot::FlushPendingWrites() {
    if (!_container) return true;
    try {
        // No bound PendingSaveWrites means nothing is held back, so that counts as success; only
        // an exception or a failed FlushAll gives false.
        auto* pending = _container->TryResolve<PendingSaveWrites>();
        return pending ? pending->FlushAll() : true;
    } catch (const std::exception& e) {
        // A boot that failed half-way may not have a save store to flush.
        engine::Log::Error(std::string("Pending save writes could not be flushed: ") + e.what());
        return false;
    }
}

bool GameBoot::Start(std::string* errorOut) {
    std::string error;
    // Always returns false, so a step can log, report and leave in one statement. The message is
    // logged even when the caller passed no `errorOut`.
    auto fail = [&](std::string message) {
        engine::Log::Error(message);
        if (errorOut) *errorOut = message;
        return false;
    };
    // Duplicate keys are reported by Scan and the first file wins; only a
    // missing folder stops the boot.
    _catalogue->Scan(_options.contentDir);
    if (!std::filesystem::is_directory(_options.contentDir))
        return fail("Content folder '" + _options.contentDir.string() + "' does not exist");

    // LoadStartScene loads by content key, so the scene manager needs the catalogue as its source
    // before then.
    _world->Scenes().SetSource(&_catalogue->SceneSource());
    _bindings->application.persistentDataPath = _options.dataDir;
    _bindings->application.contentPath = _options.contentDir;
    _bindings->application.headless = _options.headless;
    _container->Bind<engine::World>().FromInstance(_world.get());
    _container->Bind<engine::AssetCatalogue>().FromInstance(_catalogue.get());
    _container->Bind<engine::ComponentRegistry>().FromInstance(_registry.get());
    _container->Bind<ApplicationInfo>().FromInstance(&_bindings->application);
    if (!_options.dataDir.empty()) {
        _bindings->dataFolder.path = _options.dataDir;
        _container->Bind<PersistentDataFolder>().FromInstance(&_bindings->dataFolder);
    }
    _container->AttachTo(*_world);
    // Every island has colliders and triggers, in the window and headless alike.
    if (!_world->FindSystem<engine::PhysicsWorld>()) {
        // Without a "physics-settings" asset the system is built with its default settings.
        const auto* settings = _catalogue->TryGet<engine::PhysicsSettings>("physics-settings");
        _world->AddSystem(settings ? std::make_unique<engine::PhysicsWorld>(*settings)
                                   : std::make_unique<engine::PhysicsWorld>(),
                          engine::system_order::Physics);
    }
    if (_options.beforeInstall) _options.beforeInstall(*_world, *_container);

    // Installation comes before the scene so that components in it can be injected from a complete
    // container.
    if (!Install(error)) return fail(error);
    if (!LoadStartScene(error)) return fail(error);
    return true;
}

bool GameBoot::Install(std::string& error) {
    const BootConfig* boot = _catalogue->TryGet<BootConfig>(BootConfig::kKey);
    // Without a boot-config asset the key is the default held by a freshly constructed BootConfig.
    const std::string installersKey = boot ? boot->projectInstallers : BootConfig().projectInstallers;
    try {
        std::string why;
        if (auto* root = _catalogue->TryGet<ProjectInstallersConfig>(installersKey, &why)) {
            root->InstallBindings(*_container);
        } else {
            // Still a usable (if empty) game: the bus and the factory exist.
            engine::Log::Error("No project installers (" + why + "); the container holds only the signal bus");
            ProjectInstallersConfig().InstallBindings(*_container);
        }
        // Kept inside the try so that an error raised while finishing stops the boot the same way
        // as one from an installer. A missing installers asset, by contrast, is only logged.
        _container->FinishInstallation();
    } catch (const std::exception& e) {
        error = std::string("Installing the project container failed: ") + e.what();
        return false;
    }
    return true;
}

bool GameBoot::LoadStartScene(std::string& error) {
    // An explicit scene wins, then boot-config's startScene, then the fallback. With no option and
    // an empty startScene, content that holds "demo" gives the key "demo"; without it the key
    // stays empty.
    std::string key = _options.scene;
    if (key.empty()) {
        const BootConfig* boot = _catalogue->TryGet<BootConfig>(BootConfig::kKey);
        if (boot && !boot->startScene.empty()) key = boot->startScene;
        else if (_catalogue->Contains(kFallbackScene)) key = kFallbackScene;
    }
    if (key.empty()) {
        engine::Log::Warning("No start scene is configured (boot-config startScene) and there is no '" +
                             std::string(kFallbackScene) + "' scene; running an empty world");
        // An empty world counts as a successful start, and `_startScene` stays empty to show it.
        return true;
    }
    std::string why;
    try {
        if (!_world->Scenes().LoadScene(key, engine::ELoadSceneMode::Single, &why)) {
            error = "The start scene '" + key + "' could not be loaded: " + why;
            // A mistyped --scene: say which ones there are.
            if (!_catalogue->Contains(key)) {
                std::string scenes;
                for (const std::string& k : _catalogue->KeysOfType("Scene")) scenes += (scenes.empty() ? "" : ", ") + k;
                error += scenes.empty() ? " (the content has no scenes)" : " (scenes: " + scenes + ")";
            }
            return false;
        }
    } catch (const std::exception& e) {
        error = "Loading the start scene '" + key + "' failed: " + e.what();
        return false;
    }
    // Recorded only after the load succeeded, so a failed start never reports a scene.
    _startScene = key;
    return true;
}

} // namespace game
