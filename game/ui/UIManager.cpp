/*
 * Takes a window type from request to destruction. Show finds the template key, marks the type as
 * loading and asks the loader; the callback builds the copy, enters its BaseWindow in
 * showedWindows and starts the show. Hide waits for the window to report itself hidden, then the
 * entry is dropped and the node destroyed. The table holds plain pointers, so a window destroyed
 * by something else has to leave it through ForgetWindow.
 */
#include "game/ui/UIManager.h"

#include <string>

#include "engine/audio/AudioSystem.h"
#include "engine/camera/Camera.h"
#include "engine/content/FieldVisitor.h"
#include "engine/content/Prefab.h"
#include "engine/core/Log.h"
#include "engine/di/Container.h"
#include "engine/scene/Node.h"
#include "game/core/CustomTemplateFactory.h"
#include "game/ui/BaseWindow.h"
#include "game/ui/GameSounds.h"
#include "game/ui/IWindowTemplateLoader.h"
#include "game/ui/WindowsAssociation.h"

namespace game {

namespace {
std::string Name(EWindowType type) { return std::string(ToString(type)); }
} // namespace

void UIManager::DescribeFields(engine::FieldVisitor& f) {
    f("windowContainer", windowContainer);
    f("uiCamera", uiCamera);
}

void UIManager::Inject(engine::Resolver& r) {
    // A loader already set through SetTemplateLoader wins over the bound one.
    if (!_loader) _loader = r.TryResolve<IWindowTemplateLoader>();
    customTemplateFactory = r.TryResolve<CustomTemplateFactory>();
    // Null when the resolver is not a Container; Instantiate then falls back to building the
    // prefab directly.
    _container = dynamic_cast<engine::Container*>(&r);
}

void UIManager::Show(EWindowType type, std::shared_ptr<IBaseWindowData> data) {
    if (showedWindows.count(type) || _loading.count(type)) {
        engine::Log::Error("Try show " + Name(type) + " window, but this window already showing", this);
        return;
    }
    const std::string* key = WindowsAssociation::Find(type);
    if (!key) {
        engine::Log::Error("No window template key for " + Name(type) + " window", this);
        return;
    }
    if (!_loader) {
        engine::Log::Error("Cant load " + Name(type) + " window: no window template loader is bound", this);
        return;
    }
    // Marked before the request goes out, because OnTemplateLoaded is what clears it; until then
    // another Show of this type is refused.
    _loading.insert(type);
    // The manager may be gone before a template arrives.
    _loader->LoadTemplate(*key, [self = engine::HandleOf(*this), type, data = std::move(data)](
                                    const engine::Prefab* prefab) mutable {
        if (UIManager* manager = self.Get()) manager->OnTemplateLoaded(type, std::move(data), prefab);
    });
}

// Tries the factory, then the container, then a plain build, whose copy is handed over to the
// parent node.
engine::Node* UIManager::Instantiate(const engine::Prefab& prefab) {
    engine::Node* parent = windowContainer ? windowContainer : &GetNode();
    if (customTemplateFactory) return customTemplateFactory->Instantiate(prefab, parent);
    if (_container) return _container->Instantiate(prefab, parent);
    std::string error;
    std::unique_ptr<engine::Node> copy = prefab.Build(&error);
    if (!copy) {
        engine::Log::Error(error, this);
        return nullptr;
    }
    return parent->AddChild(std::move(copy));
}

void UIManager::OnTemplateLoaded(EWindowType type, std::shared_ptr<IBaseWindowData> data, const engine::Prefab* prefab) {
    // Cleared ahead of every early return, so a failed load leaves the type free for another Show.
    _loading.erase(type);
    if (!prefab) {
        engine::Log::Error("Cant load " + Name(type) + " window", this);
        return;
    }
    engine::Node* copy = Instantiate(*prefab);
    if (!copy) {
        engine::Log::Error("Cant load " + Name(type) + " window", this);
        return;
    }
    BaseWindow* window = copy->GetComponent<BaseWindow>();
    if (!window) {
        engine::Log::Error(Name(type) + " window script not attached", this);
        copy->Destroy(); // an unmanaged copy would stay on screen for good
        return;
    }
    // Registered before Show runs, so window code called from there can already be found by type,
    // for example to hide itself.
    showedWindows[type] = window;
    // The loading cover stays over everything until it has gone: the game's
    // HUD, opened while it still says it is done, must not show through it.
    if (type != EWindowType::Loading)
        if (BaseWindow* cover = FindWindow(EWindowType::Loading)) cover->GetNode().SetAsLastSibling();
    window->Show(std::move(data));
    if (type != EWindowType::Loading) engine::AudioSystem::PlayCue(GetWorld(), sound_cue::kWindowOpen);
}

void UIManager::UpdateWindow(EWindowType type, std::shared_ptr<IBaseWindowData> data) {
    if (BaseWindow* w = FindWindow(type)) w->UpdateWindow(std::move(data));
}

void UIManager::Hide(EWindowType type) {
    BaseWindow* window = FindWindow(type);
    if (!window) return;
    // Connected before Hide, because a window without an animator reports its end inside that call
    // and the report would be missed.
    _hiding[type] = window->OnChangeShowState.Connect(this, &UIManager::ProcessWindowChangeShowState);
    window->Hide();
    // The window may already have left the table and been told to destroy itself, so only the type
    // is used from here on.
    if (type != EWindowType::Loading) engine::AudioSystem::PlayCue(GetWorld(), sound_cue::kWindowClose);
}

void UIManager::ProcessWindowChangeShowState(EWindowType type, bool isShow) {
    // A show that ends while the hide is pending is reported here as well; only the hidden state
    // removes the window.
    if (isShow) return;
    auto it = showedWindows.find(type);
    if (it == showedWindows.end()) return;
    BaseWindow* window = it->second;
    // The entry goes before the node is destroyed, so the window's own ForgetWindow call finds
    // nothing left to remove.
    showedWindows.erase(it);
    _hiding.erase(type);
    window->GetNode().Destroy();
}

bool UIManager::IsShow(EWindowType type) const { return showedWindows.count(type) != 0; }

BaseWindow* UIManager::FindWindow(EWindowType type) const {
    auto it = showedWindows.find(type);
    return it == showedWindows.end() ? nullptr : it->second;
}

// Matches by address rather than by type: if a new window of the same type has taken the entry by
// the time an old one is torn down, the new one stays.
void UIManager::ForgetWindow(BaseWindow& window) {
    for (auto it = showedWindows.begin(); it != showedWindows.end(); ++it)
        if (it->second == &window) {
            _hiding.erase(it->first);
            showedWindows.erase(it);
            return;
        }
}

void UIManager::OnDestroy() {
    // The loop walks a local map while the table is already empty, so lookups made during the
    // teardown find no windows.
    auto windows = std::move(showedWindows);
    showedWindows.clear();
    _hiding.clear();
    for (auto& [type, window] : windows) {
        // Comes before Destroy, since the window's OnDestroy would otherwise call back into a
        // manager that is going away.
        window->ReleaseManager();
        // Windows under the manager go with it; asking again for a node that is
        // already being torn down would queue a deletion twice.
        engine::Node& node = window->GetNode();
        if (!node.IsDestroyed() && !node.IsDescendantOf(&GetNode())) node.Destroy();
    }
    _loading.clear();
}

} // namespace game
