#include "engine/scene/World.h"

#include <algorithm>
#include <atomic>
#include <stdexcept>
#include <string>

#include "engine/core/Log.h"
#include "engine/scene/Component.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"

namespace engine {

namespace {
// At most this many fixed steps per frame; the rest of a long hitch is dropped.
constexpr int kMaxFixedStepsPerFrame = 5;
} // namespace

World::World(uint64_t seed) : _random(seed), _scenes(*this) {
    _lists[kFixedList].items.reserve(256);
    _lists[kUpdateList].items.reserve(1024);
    _lists[kLateList].items.reserve(256);
    _pendingStart.reserve(256);
}

World::~World() { Shutdown(); }

void World::Shutdown() {
    _scenes.DestroyAll();
    ProcessDestroyQueue();
    // Systems go in reverse order of addition: later ones may use earlier ones.
    while (!_systems.empty()) {
        _systemById.clear();
        _systems.pop_back();
    }
    _systemById.clear();
}

// ---- Systems ----------------------------------------------------------------

void World::AddSystemImpl(std::type_index type, std::unique_ptr<WorldSystem> system, int order) {
    _systemById.clear();
    WorldSystem& added = *system;
    _systems.push_back({type, std::move(system), order});
    std::stable_sort(_systems.begin(), _systems.end(),
                     [](const SystemEntry& a, const SystemEntry& b) { return a.order < b.order; });
    added.OnAdded(*this);
}

// Any address that no system can have.
WorldSystem* const World::kUnknownSystem = reinterpret_cast<WorldSystem*>(alignof(WorldSystem));

uint32_t World::NextSystemTypeId() {
    static std::atomic<uint32_t> next{0};
    return next.fetch_add(1, std::memory_order_relaxed);
}

WorldSystem* World::FindSystemImpl(std::type_index type, uint32_t id) const {
    WorldSystem* found = nullptr;
    for (auto& e : _systems)
        if (e.type == type) {
            found = e.system.get();
            break;
        }
    if (id >= _systemById.size()) _systemById.resize(id + 1, kUnknownSystem);
    _systemById[id] = found;
    return found;
}

void World::MissingSystem(const char* name) {
    throw std::logic_error(std::string("World has no system of type ") + name +
                           "; add it with World::AddSystem before use");
}

// ---- Frame ------------------------------------------------------------------

// Systems are walked by index: one may add another mid-frame (TweenSystem::Of),
// which reallocates the list.
void World::Frame(float unscaledDelta) {
    _time.BeginFrame(unscaledDelta);
    _updateCursor = 0;

    FlushStarts();
    _fixedAccumulator += _time.DeltaTime();
    int steps = 0;
    while (_fixedAccumulator >= Time::kFixedStep - 1e-6f && steps < kMaxFixedStepsPerFrame) {
        _time.SetInFixedStep(true);
        ++_iterating;
        const auto& fixed = _lists[kFixedList].items;
        for (size_t i = 0, n = fixed.size(); i < n; ++i)
            if (Component* c = fixed[i]; c && c->_started && !c->_sleeping) c->FixedUpdate();
        --_iterating;
        for (size_t i = 0; i < _systems.size(); ++i) _systems[i].system->FixedStep(*this);
        _time.SetInFixedStep(false);
        _fixedAccumulator -= Time::kFixedStep;
        ++steps;
        FlushStarts();
    }
    if (steps == kMaxFixedStepsPerFrame && _fixedAccumulator > Time::kFixedStep)
        _fixedAccumulator = Time::kFixedStep;
    CompactUpdateList();

    FlushStarts();
    ++_iterating;
    const auto& update = _lists[kUpdateList].items;
    for (size_t i = 0, n = update.size(); i < n; ++i) {
        _updateCursor = i;
        if (Component* c = update[i]; c && c->_started && !c->_sleeping) c->Update();
    }
    _updateCursor = SIZE_MAX;
    --_iterating;
    CompactUpdateList();
    for (size_t i = 0; i < _systems.size(); ++i) _systems[i].system->PostUpdate(*this);

    ++_iterating;
    const auto& late = _lists[kLateList].items;
    for (size_t i = 0, n = late.size(); i < n; ++i)
        if (Component* c = late[i]; c && c->_started && !c->_sleeping) c->LateUpdate();
    --_iterating;
    CompactUpdateList();
    for (size_t i = 0; i < _systems.size(); ++i) _systems[i].system->PostLateUpdate(*this);

    ProcessDestroyQueue();
    for (size_t i = 0; i < _systems.size(); ++i) _systems[i].system->Render(*this);
}

void World::SetDrawn(bool drawn) {
    if (drawn && !_drawn)
        for (auto& list : _lists)
            for (Component* c : list.items)
                if (c && c->_wakeWhenDrawn) {
                    c->_sleeping = false;
                    c->_wakeWhenDrawn = false;
                }
    _drawn = drawn;
}

bool World::UpdatedThisFrame(const Component& c) const {
    const int32_t at = c._updateIndex[kUpdateList];
    return at < 0 || size_t(at) < _updateCursor;
}

void World::Advance(float seconds, float frameDelta) {
    if (frameDelta <= 0) return;
    // Count frames rather than summing floats, so 1 s at 60 fps is exactly 60 frames.
    const long frames = std::lround(seconds / frameDelta);
    for (long i = 0; i < frames; ++i) Frame(frameDelta);
}

void World::FlushStarts() {
    // Start may enable further components; those start in the same flush.
    for (size_t i = 0; i < _pendingStart.size(); ++i) {
        Component* c = _pendingStart[i];
        if (!c) continue;
        _pendingStart[i] = nullptr;
        c->_startIndex = -1;
        if (c->_started || !c->IsActiveAndEnabled()) continue;
        c->_started = true;
        c->Start();
    }
    _pendingStart.clear();
}

void World::CompactUpdateList() {
    if (_iterating > 0) return;
    for (int list = 0; list < kListCount; ++list)
        if (_lists[list].holes) Compact(list);
}

void World::Compact(int list) {
    auto& items = _lists[list].items;
    size_t out = 0;
    for (size_t i = 0; i < items.size(); ++i) {
        Component* c = items[i];
        if (!c) continue;
        c->_updateIndex[list] = int32_t(out);
        items[out++] = c;
    }
    items.resize(out);
    _lists[list].holes = false;
}

// ---- Lifecycle plumbing -------------------------------------------------------

void World::Inject(Component& c) {
    if (c._injected) return;
    c._injected = true;
    if (_resolver) c.Inject(*_resolver);
}

void World::InjectTree(Node& node) {
    // Pooled objects are switched on again and again; they were injected when built.
    if (node._subtreeInjected) return;
    for (size_t i = 0; i < node._components.size(); ++i) Inject(*node._components[i]);
    for (size_t i = 0; i < node._children.size(); ++i) InjectTree(*node._children[i]);
    // Inject hooks may have added components or children: trust only what is there now.
    bool all = true;
    for (size_t i = 0; all && i < node._components.size(); ++i) all = node._components[i]->_injected;
    for (size_t i = 0; all && i < node._children.size(); ++i) all = node._children[i]->_subtreeInjected;
    node._subtreeInjected = all;
}

void World::ActivateComponent(Component& c) {
    if (c._destroyed) return;
    Inject(c);
    if (!c._awoken) {
        c._awoken = true;
        c.Awake();
        if (c._destroyed || !c._node->ActiveInHierarchy()) return;
    }
    if (c._enabled) EnableComponent(c);
}

void World::EnableComponent(Component& c) {
    if (c._enabledCalled) return;
    c._enabledCalled = true;
    c._sleeping = false;
    c._wakeWhenDrawn = false;
    // Pooled objects switch on and off many times between frames (a whole
    // layer of platforms at once): reuse the holes they leave rather than grow.
    for (int list = 0; list < kListCount; ++list) {
        if (!(c._hooks & (1 << list))) continue;
        UpdateList& l = _lists[list];
        if (l.holes && l.items.size() == l.items.capacity() && _iterating == 0) Compact(list);
        c._updateIndex[list] = int32_t(l.items.size());
        l.items.push_back(&c);
    }
    if (!c._started && c._startIndex < 0) {
        c._startIndex = int32_t(_pendingStart.size());
        _pendingStart.push_back(&c);
    }
    c.OnEnable();
}

void World::DisableComponent(Component& c) {
    if (!c._enabledCalled) return;
    c._enabledCalled = false;
    c._sleeping = false;
    c._wakeWhenDrawn = false;
    for (int list = 0; list < kListCount; ++list) {
        if (c._updateIndex[list] < 0) continue;
        _lists[list].items[size_t(c._updateIndex[list])] = nullptr;
        c._updateIndex[list] = -1;
        _lists[list].holes = true;
    }
    c.OnDisable();
}

void World::QueueDestroy(Node& node) {
    if (node._destroyRequested) return;
    node._destroyRequested = true;
    _destroyNodes.push_back(&node);
}

void World::QueueDestroy(Component& c) {
    if (c._destroyed) return;
    c._destroyed = true;
    _destroyComponents.push_back(&c);
}

void World::ProcessDestroyQueue() {
    // OnDestroy may destroy more; keep going until both queues are empty.
    while (!_destroyComponents.empty() || !_destroyNodes.empty()) {
        std::vector<Component*> components;
        components.swap(_destroyComponents);
        for (Component* c : components) DestroyComponentNow(*c);

        std::vector<Node*> nodes;
        nodes.swap(_destroyNodes);
        // A node queued together with one of its ancestors goes with the ancestor.
        std::vector<Node*> tops;
        for (Node* n : nodes) {
            bool underQueued = false;
            for (Node* p = n->_parent; p && !underQueued; p = p->_parent)
                underQueued = std::find(nodes.begin(), nodes.end(), p) != nodes.end();
            if (!underQueued) tops.push_back(n);
        }
        for (Node* n : tops) DestroyNow(*n);
    }
    _scenes.ProcessUnloads();
    CompactUpdateList();
}

void World::DestroyComponentNow(Component& c) {
    c._destroyed = true;
    DisableComponent(c);
    if (c._startIndex >= 0) {
        _pendingStart[size_t(c._startIndex)] = nullptr;
        c._startIndex = -1;
    }
    if (c._awoken) c.OnDestroy();
    c._handleSlot.Release();
    Node& node = *c._node;
    auto& list = node._components;
    auto it = std::find_if(list.begin(), list.end(), [&](auto& p) { return p.get() == &c; });
    if (it != list.end()) list.erase(it);
}

void World::CallOnDestroyRecursive(Node& node) {
    for (size_t i = 0; i < node._children.size(); ++i) CallOnDestroyRecursive(*node._children[i]);
    // Whatever was queued for later goes now with the node: no pointer may outlive it.
    if (!_destroyNodes.empty())
        _destroyNodes.erase(std::remove(_destroyNodes.begin(), _destroyNodes.end(), &node), _destroyNodes.end());
    for (auto& c : node._components) {
        if (!_destroyComponents.empty())
            _destroyComponents.erase(std::remove(_destroyComponents.begin(), _destroyComponents.end(), c.get()),
                                     _destroyComponents.end());
        DisableComponent(*c);
        if (c->_startIndex >= 0) {
            _pendingStart[size_t(c->_startIndex)] = nullptr;
            c->_startIndex = -1;
        }
        if (c->_awoken && !c->_destroyed) {
            c->_destroyed = true;
            c->OnDestroy();
        }
        c->_destroyed = true;
        c->_handleSlot.Release();
    }
    for (size_t i = 0; i < _systems.size(); ++i) _systems[i].system->OnNodeDestroyed(node);
}

void World::MarkDestroyRequested(Node& node) {
    node._destroyRequested = true;
    for (auto& c : node._children) MarkDestroyRequested(*c);
}

void World::DestroyNow(Node& node) {
    // Mark the whole subtree first: a hook below that destroys a node of this
    // subtree (itself, a child) must not queue a pointer that is about to be freed.
    MarkDestroyRequested(node);
    node.RefreshActive(); // OnDisable down the tree
    CallOnDestroyRecursive(node);
    std::unique_ptr<Node> owned;
    if (node._parent) owned = node._parent->TakeChild(&node);
    else if (node._scene) owned = node._scene->TakeRoot(&node);
    // A queued node may have been detached meanwhile; its owner deletes it.
}

} // namespace engine
