#pragma once
// The one start-up path of the game window and the headless runner: registers
// the content types, indexes content, creates the world and the project
// container, installs the project installers and loads the first scene.
//
//   game::GameBootOptions options;
//   options.contentDir = dir;
//   options.registerTypes = game::RegisterGameTypes;
//   game::GameBoot boot(std::move(options));
//   if (!boot.Start(&error)) ...
//   boot.GetWorld().Frame(1.0f / 60.0f);
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

namespace engine {
class AssetCatalogue;
class ComponentRegistry;
class Container;
class World;
}

namespace game {

struct GameBootOptions {
    std::filesystem::path contentDir;
    std::filesystem::path dataDir; // persistent data folder; empty: not bound
    // Content key of the first scene. Empty: the BootConfig's startScene, else
    // "demo" when it exists, else an empty world (with a warning).
    std::string scene;
    uint64_t seed = 0x5eed;
    bool headless = true;
    // Registers the game's content types; engine types are always registered.
    std::function<void(engine::ComponentRegistry&)> registerTypes;
    // Runs before installation: add world systems (renderer, platform) and platform bindings.
    std::function<void(engine::World&, engine::Container&)> beforeInstall;
};

class GameBoot {
public:
    static constexpr const char* kFallbackScene = "demo";

    explicit GameBoot(GameBootOptions options);
    // Writes every pending save change (FlushPendingWrites), then shuts the
    // world down before the container goes, so components can still reach
    // their services in OnDestroy.
    ~GameBoot();
    GameBoot(const GameBoot&) = delete;
    GameBoot& operator=(const GameBoot&) = delete;

    // False when the program cannot run as authored (no content folder, a
    // container error while installing, a start scene that does not load);
    // the reason is logged and put in `error`. Content problems that only
    // degrade a file are logged and do not stop the boot.
    bool Start(std::string* error = nullptr);

    // Finishes every held-back save batch and writes what the files lack, as
    // at exit (window closed, SIGTERM, SIGINT). True when the files hold it all.
    bool FlushPendingWrites();

    engine::World& GetWorld() { return *_world; }
    engine::Container& GetContainer() { return *_container; }
    engine::AssetCatalogue& Catalogue() { return *_catalogue; }
    engine::ComponentRegistry& Registry() { return *_registry; }
    // The scene loaded by Start; empty when the world runs without one.
    const std::string& StartScene() const { return _startScene; }

private:
    bool Install(std::string& error);
    bool LoadStartScene(std::string& error);

    GameBootOptions _options;
    std::unique_ptr<engine::ComponentRegistry> _registry;
    std::unique_ptr<engine::AssetCatalogue> _catalogue;
    std::unique_ptr<engine::World> _world;
    std::unique_ptr<engine::Container> _container;
    struct Bindings;
    std::unique_ptr<Bindings> _bindings;
    std::string _startScene;
};

} // namespace game
