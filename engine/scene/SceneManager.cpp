/*
 * Owns the persistent scene and the scenes loaded beside it, and unloads in two stages.
 * UnloadScene flags a scene, refreshes its roots and queues it; lookups skip it from then on, but
 * it stays allocated. World later calls ProcessUnloads from its destroy queue, which destroys the
 * trees and frees the scene.
 */
#include "engine/scene/SceneManager.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/scene/World.h"

namespace engine {

SceneManager::SceneManager(World& world) : _world(world) {
    _persistent = std::make_unique<Scene>(world, "Persistent");
    // The world is still under construction here. With no roots yet, this only sets the loaded
    // flag and does not touch the world.
    _persistent->MarkLoaded();
}

SceneManager::~SceneManager() = default;

Scene& SceneManager::CreateScene(std::string name) {
    _scenes.push_back(std::make_unique<Scene>(_world, std::move(name)));
    Scene& s = *_scenes.back();
    s.MarkLoaded();
    return s;
}

Scene* SceneManager::LoadScene(std::string_view key, ELoadSceneMode mode, std::string* error) {
    std::string reason;
    if (!_source) reason = "no scene source is set; the content catalogue provides one";
    auto scene = std::make_unique<Scene>(_world, std::string(key));
    if (reason.empty() && !_source->Populate(*scene, key, reason) && reason.empty())
        reason = "the scene could not be built";
    if (!reason.empty()) {
        Log::Error("Can not load scene '" + std::string(key) + "': " + reason);
        if (error) *error = reason;
        return nullptr;
    }
    // Old scenes are unloaded only after the new one was built, so a failed load leaves them
    // running. The new scene joins the list afterwards, or it would unload itself.
    if (mode == ELoadSceneMode::Single)
        for (auto& s : _scenes) UnloadScene(*s);
    _scenes.push_back(std::move(scene));
    Scene* raw = _scenes.back().get();
    raw->MarkLoaded();
    return raw;
}

void SceneManager::UnloadScene(Scene& scene) {
    if (&scene == _persistent.get() || scene._unloading) return;
    scene._unloading = true;
    // Deactivate now so nothing of the old scene runs another frame.
    for (size_t i = 0; i < scene._roots.size(); ++i) scene._roots[i]->RefreshActive();
    _unloadQueue.push_back(&scene);
}

void SceneManager::MakePersistent(Node& node) {
    if (node.GetScene() == _persistent.get()) return;
    Node* root = &node;
    while (root->Parent()) root = root->Parent();
    // Stays empty when the topmost node belongs to no scene or is not among its roots; the tree is
    // then left where it is.
    std::unique_ptr<Node> owned;
    if (Scene* s = root->GetScene()) owned = s->TakeRoot(root);
    if (!owned) return;
    root->SetSceneRecursive(_persistent.get());
    _persistent->_roots.push_back(std::move(owned));
}

std::vector<Scene*> SceneManager::LoadedScenes() const {
    std::vector<Scene*> out{_persistent.get()};
    for (auto& s : _scenes)
        if (!s->_unloading) out.push_back(s.get());
    return out;
}

Scene* SceneManager::FindScene(std::string_view name) const {
    if (_persistent->Name() == name) return _persistent.get();
    for (auto& s : _scenes)
        if (!s->_unloading && s->Name() == name) return s.get();
    return nullptr;
}

void SceneManager::ProcessUnloads() {
    while (!_unloadQueue.empty()) {
        Scene* scene = _unloadQueue.back();
        // Popped before any node is destroyed, because a hook may queue another scene, which the
        // outer loop then picks up. DestroyNow detaches each root through TakeRoot, so the inner
        // loop ends.
        _unloadQueue.pop_back();
        while (!scene->_roots.empty()) _world.DestroyNow(*scene->_roots.back());
        _scenes.erase(std::remove_if(_scenes.begin(), _scenes.end(), [&](auto& s) { return s.get() == scene; }),
                      _scenes.end());
    }
}

void SceneManager::DestroyAll() {
    for (auto& s : _scenes) UnloadScene(*s);
    ProcessUnloads();
    // UnloadScene ignores the persistent scene, so it is flagged and emptied here, after the
    // others are gone.
    _persistent->_unloading = true;
    for (size_t i = 0; i < _persistent->_roots.size(); ++i) _persistent->_roots[i]->RefreshActive();
    while (!_persistent->_roots.empty()) _world.DestroyNow(*_persistent->_roots.back());
}

} // namespace engine
