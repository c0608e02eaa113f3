/*
 * Sets up window tests in which the test decides when a template arrives. A Show call on the
 * manager reaches the loader, which queues the request; Finish then answers from the catalogue,
 * and the manager can create the window. The probe windows report to a global counter that the
 * fixture resets for each test. Tests that need a special window register a JSON prefab made by
 * Probe through UseTemplate before asking for it.
 */
#pragma once
// A world with a DI container, the content catalogue (the real window
// templates plus in-memory test ones), a window manager whose template loads
// finish only when the test says so, and probe windows that count their hooks.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/EngineTypes.h"
#include "engine/content/AssetCatalogue.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/content/Prefab.h"
#include "engine/core/Log.h"
#include "engine/di/Container.h"
#include "engine/scene/Scene.h"
#include "engine/scene/World.h"
#include "engine/ui/UiSystem.h"
#include "game/core/CustomTemplateFactory.h"
#include "game/ui/BaseWindowWithData.h"
#include "game/ui/ExampleWindows.h"
#include "game/ui/IWindowTemplateLoader.h"
#include "game/ui/UIManager.h"
#include "game/ui/UiRegistration.h"
#include "game/vehicle/input/InputRegistration.h"

namespace game::test {

struct HookCounts {
    int showed = 0, hided = 0, destroyed = 0;
    std::vector<std::string> events; // "Example:true"
};

// Counts are kept outside the window: it is deleted after its hide.
inline HookCounts g_hooks;

class ProbeWindow : public BaseWindow {
public:
    EWindowType WindowType() const override { return EWindowType::Example; }
    // The base awake runs first, then the listener is added. It captures nothing, so it stays
    // valid however long the window lives.
    void VirtualAwake() override {
        BaseWindow::VirtualAwake();
        OnChangeShowState.Add([](EWindowType t, bool shown) {
            g_hooks.events.push_back(std::string(ToString(t)) + (shown ? ":true" : ":false"));
        });
    }
    void ProcessShowed() override { ++g_hooks.showed; }
    void ProcessHided() override { ++g_hooks.hided; }
    void OnDestroyProbe() { ++g_hooks.destroyed; }
};

class ProbeDataWindow : public BaseWindowWithData<ExampleWindowData> {
public:
    EWindowType WindowType() const override { return EWindowType::ExampleWithParam; }
    void ProcessShowed() override { ++g_hooks.showed; }
    // Null while the window has no data; the pointer is borrowed from the window and ends with it.
    const ExampleWindowData* Current() const { return Data.get(); }
};

// Loads complete only in Finish(); the catalogue answers them.
class ManualLoader : public IWindowTemplateLoader {
public:
    explicit ManualLoader(engine::AssetCatalogue& c) : _catalogue(c) {}
    void LoadTemplate(const std::string& key, std::function<void(const engine::Prefab*)> done) override {
        requests.push_back(key);
        _pending.push_back({key, std::move(done)});
    }
    // The queue is moved out before the callbacks run, because a callback may call LoadTemplate
    // again. Such a request lands in the emptied queue and waits for the next Finish, and the
    // loop's vector does not change under it. A callback receives whatever TryGet returns, null
    // included.
    void Finish() {
        auto due = std::move(_pending);
        _pending.clear();
        for (auto& [key, done] : due) done(_catalogue.TryGet<engine::Prefab>(key));
    }
    size_t Pending() const { return _pending.size(); }
    // Keeps every key ever asked for, also after Finish, so a test can count repeated loads.
    std::vector<std::string> requests;

private:
    engine::AssetCatalogue& _catalogue;
    std::vector<std::pair<std::string, std::function<void(const engine::Prefab*)>>> _pending;
};

class WindowFixture : public ::testing::Test {
protected:
    // The order matters: the catalogue refers to the registry, the container to the world and the
    // loader to the catalogue, so each is declared after what it uses.
    engine::ComponentRegistry registry;
    engine::AssetCatalogue catalogue{registry};
    engine::World world;
    engine::Container container{&world};
    ManualLoader loader{catalogue};
    UIManager* manager = nullptr;
    engine::LogCapture log;

    WindowFixture() {
        // The counters are global and outlive a test, so they start from zero here.
        g_hooks = {};
        engine::RegisterEngineTypes(registry);
        RegisterUiComponents(registry);
        RegisterInputComponents(registry);
        registry.Register<ProbeWindow>("ProbeWindow");
        registry.Register<ProbeDataWindow>("ProbeDataWindow");
        catalogue.Scan(DRILL_CONTENT_DIR);
        engine::UiSystem::Install(world);
        container.Bind<IWindowTemplateLoader>().FromInstance(&loader);
        // Windows are copied through the game's template factory, as in the game.
        container.Bind<CustomTemplateFactory>().FromMethod(
            [this](engine::Resolver&) { return std::make_unique<CustomTemplateFactory>(container); });
        // Bound through a method because the manager does not exist yet: the lambda reads the
        // member when it is resolved. Resolving UIManager before the constructor's last line would
        // yield null.
        container.Bind<UIManager>().FromMethod([this](engine::Resolver&) -> UIManager* { return manager; });
        container.FinishInstallation();
        container.AttachTo(world);
        engine::Node* root = world.Scenes().Persistent().CreateRoot("UIManager");
        manager = root->AddComponent<UIManager>();
    }
    // Runs before the members are destroyed, so windows still find the loader and the container
    // during shutdown.
    ~WindowFixture() override { world.Shutdown(); }

    void Frames(int n) {
        for (int i = 0; i < n; ++i) world.Frame(1.0f / 60);
    }
    // Builds the JSON of a one-node prefab whose last component is the given script, such as
    // "ProbeWindow". With an animator, the Animator component is added before the script and the
    // script gets an animator field. The script name is pasted in unescaped, so it must be a plain
    // registered type name.
    static std::string Probe(const char* script, bool withAnimator) {
        std::string comps = std::string(R"({ "type": "RectTransform" }, { "type": "CanvasGroup" })");
        if (withAnimator) comps += R"(, { "type": "Animator", "controller": "window-pop-animator" })";
        comps += std::string(R"(, { "type": ")") + script + "\"" + (withAnimator ? R"(, "animator": ".")" : "") + " }";
        return R"({ "type": "Prefab", "root": { "name": "Probe", "components": [ )" + comps + " ] } }";
    }
    void UseTemplate(const std::string& key, const std::string& json) { catalogue.AddText(key, json, key + ".json"); }
};

} // namespace game::test
