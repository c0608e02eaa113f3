/*
 * Holds a scene's root nodes and ties their injection to loading. Roots added before MarkLoaded
 * are stored and linked to the scene without injection; MarkLoaded then injects every tree, while
 * later roots are injected inside AddRoot. TakeRoot hands ownership back to the caller, which is
 * how roots are destroyed or moved to another scene.
 */
#include "engine/scene/Scene.h"

#include <algorithm>

#include "engine/scene/Node.h"
#include "engine/scene/World.h"

namespace engine {

Scene::Scene(World& world, std::string name) : _world(&world), _name(std::move(name)) {}

Scene::~Scene() { _roots.clear(); }

Node* Scene::CreateRoot(std::string name) { return AddRoot(Node::Create(std::move(name))); }

Node* Scene::AddRoot(std::unique_ptr<Node> node) {
    Node* raw = node.get();
    raw->_parent = nullptr;
    raw->InvalidateWorld();
    _roots.push_back(std::move(node));
    raw->SetSceneRecursive(this);
    if (_loaded) _world->InjectTree(*raw);
    raw->RefreshActive();
    return raw;
}

std::unique_ptr<Node> Scene::TakeRoot(Node* node) {
    auto it = std::find_if(_roots.begin(), _roots.end(), [&](auto& r) { return r.get() == node; });
    if (it == _roots.end()) return nullptr;
    std::unique_ptr<Node> owned = std::move(*it);
    _roots.erase(it);
    return owned;
}

Node* Scene::Find(std::string_view path) const {
    // For "Level/Platforms" this compares roots with "Level" and passes "Platforms" down. If roots
    // share a name, a miss under one moves on to the next.
    const size_t slash = path.find('/');
    const std::string_view head = path.substr(0, slash);
    for (auto& r : _roots) {
        if (r->Name() != head) continue;
        if (slash == std::string_view::npos) return r.get();
        if (Node* n = r->Find(path.substr(slash + 1))) return n;
    }
    return nullptr;
}

void Scene::MarkLoaded() {
    if (_loaded) return;
    _loaded = true;
    // Inject everything first, then wake: a component's Awake may look at any other.
    for (size_t i = 0; i < _roots.size(); ++i) _world->InjectTree(*_roots[i]);
    for (size_t i = 0; i < _roots.size(); ++i) _roots[i]->RefreshActive();
}

} // namespace engine
