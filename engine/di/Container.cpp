/*
 * Stores each binding as a Provider plus one ContractEntry per contract, and makes instances on
 * demand through Instance. A resolve looks up the contract, has the provider's instance made or
 * reused, then casts the concrete pointer to the contract type. Factories receive the container as
 * their Resolver, so creation can re-enter it and add bindings; lists that may grow meanwhile are
 * copied or walked by index. Until FinishInstallation sets _installed, Tick does nothing and
 * queued injections wait. Prefab copies are injected here or by the world, depending on whether
 * the target scene is loaded.
 */
#include "engine/di/Container.h"

#include <algorithm>

#include "engine/content/Prefab.h"
#include "engine/core/Log.h"
#include "engine/di/ContainerSystem.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/scene/World.h"

namespace engine {

void Resolver::Inject(Component& component) { component.Inject(*this); }

Container::Container(World* world) : _world(world) {}

Container::~Container() {
    // Later instances may use earlier ones while they go.
    for (auto it = _created.rbegin(); it != _created.rend(); ++it) {
        di_detail::Provider* p = *it;
        // A null destroy marks an instance owned elsewhere, such as one from BindInstance or a
        // prefab's component; it is forgotten, not deleted.
        if (p->destroy && p->instance) p->destroy(p->instance);
        p->instance = nullptr;
    }
    if (_system) _system->_container = nullptr;
    if (_world && _world->GetResolver() == this) _world->SetResolver(nullptr);
}

di_detail::Provider& Container::AddProvider(std::string concreteName, std::function<void*(Resolver&)> create,
                                            void (*destroy)(void*)) {
    auto p = std::make_unique<di_detail::Provider>();
    p->concreteName = std::move(concreteName);
    p->create = std::move(create);
    p->destroy = destroy;
    // Held by unique_ptr so that the reference returned here, and the pointers in _contracts and
    // _created, survive the vector growing.
    _providers.push_back(std::move(p));
    _tickablesDirty = true;
    return *_providers.back();
}

void Container::SetInstance(di_detail::Provider& p, void* instance) {
    p.instance = instance;
    _created.push_back(&p);
}

ScopeBinder Container::BindInstance(const std::type_info& type, void* instance) {
    if (!instance) throw std::logic_error("BindInstance<" + TypeName(type) + ">: the instance is null");
    di_detail::Provider& p = AddProvider(TypeName(type), nullptr, nullptr);
    SetInstance(p, instance);
    AddContract(type, p, [](void* raw) { return raw; });
    return ScopeBinder(p);
}

void Container::AddContract(const std::type_info& contract, di_detail::Provider& p, void* (*cast)(void*)) {
    _contracts[std::type_index(contract)].push_back({&p, cast});
}

void* Container::Instance(di_detail::Provider& p) {
    if (p.instance) return p.instance;
    // If A's factory resolves B and B's resolves A, the second call for A finds no instance yet
    // but creating set, and throws instead of recursing without end.
    if (p.creating)
        throw std::logic_error("Circular dependency: creating " + p.concreteName +
                               " needs itself; break the cycle with Inject or TryResolve at first use");
    p.creating = true;
    try {
        p.instance = p.create(*this);
    } catch (...) {
        // Cleared so that a later resolve retries the factory instead of reporting a cycle.
        p.creating = false;
        throw;
    }
    p.creating = false;
    if (!p.instance) throw std::logic_error("The binding of " + p.concreteName + " produced no instance");
    // Recorded after the factory returns: if A resolves B while being made, the order is B, A, and
    // the destructor deletes A before B.
    _created.push_back(&p);
    return p.instance;
}

void* Container::ResolveRaw(const std::type_info& contract, bool required) {
    auto it = _contracts.find(std::type_index(contract));
    if (it == _contracts.end() || it->second.empty()) {
        if (!required) return nullptr;
        throw std::logic_error("Unable to resolve '" + TypeName(contract) +
                               "': nothing is bound to it. Bind it in an installer, e.g. Bind<" + TypeName(contract) +
                               ">().To<...>().AsSingle()");
    }
    // With several bindings of one contract the earliest wins; ResolveAllRaw returns them all.
    const di_detail::ContractEntry& e = it->second.front();
    return e.cast(Instance(*e.provider));
}

void Container::ResolveAllRaw(const std::type_info& contract, std::vector<void*>& out) {
    auto it = _contracts.find(std::type_index(contract));
    if (it == _contracts.end()) return;
    // Copy: creating an instance may add bindings (and so move the vector).
    const std::vector<di_detail::ContractEntry> entries = it->second;
    for (const auto& e : entries) out.push_back(e.cast(Instance(*e.provider)));
}

bool Container::HasBindingRaw(const std::type_info& contract) const {
    auto it = _contracts.find(std::type_index(contract));
    return it != _contracts.end() && !it->second.empty();
}

void Container::Inject(Component& component) { component.Inject(*this); }

void Container::AddQueued(std::function<void(Resolver&)> inject) {
    if (_installed) inject(*this);
    else _injectQueue.push_back(std::move(inject));
}

void Container::FinishInstallation() {
    if (_installed) return;
    // Queued objects first: Initialize of any service may already use them.
    for (size_t i = 0; i < _injectQueue.size(); ++i) _injectQueue[i](*this);
    _injectQueue.clear();
    // By index, because creating one provider can bind more and grow the vector; those are then
    // visited too.
    for (size_t i = 0; i < _providers.size(); ++i)
        if (_providers[i]->nonLazy) Instance(*_providers[i]);
    // Set before Initialize runs, so an object queued from there is injected at once instead of
    // waiting in a queue already processed.
    _installed = true;
    // Resolving also creates lazy IInitializable bindings. The list is complete before the first
    // call, so this loop does not reach bindings added by an Initialize.
    for (IInitializable* s : ResolveAll<IInitializable>()) s->Initialize();
}

void Container::Tick() {
    if (!_installed) return;
    if (_tickablesDirty) {
        // Rebuilt on the first tick and after new bindings; this also creates tickables nobody has
        // resolved yet.
        _tickables = ResolveAll<ITickable>();
        _tickablesDirty = false;
    }
    for (size_t i = 0; i < _tickables.size(); ++i) _tickables[i]->Tick();
}

void Container::AttachTo(World& world) {
    _world = &world;
    world.SetResolver(this);
    if (!_system) _system = &world.AddSystem(std::make_unique<ContainerSystem>(*this), system_order::Tickables);
}

// ---- Templates -------------------------------------------------------------------

namespace {

// Attaching under a loaded scene injects through the world's resolver; make
// that this container for the duration, so a sub-container's copies get its bindings.
struct ResolverScope {
    World* world;
    Resolver* previous;
    // A null world makes the whole scope do nothing, which callers use when the target scene is
    // not loaded.
    ResolverScope(World* w, Resolver* r) : world(w), previous(w ? w->GetResolver() : nullptr) {
        if (world) world->SetResolver(r);
    }
    ~ResolverScope() {
        if (world) world->SetResolver(previous);
    }
};

void InjectDetached(Resolver& r, Node& node) {
    for (auto& c : node.Components()) r.Inject(*c);
    for (auto& ch : node.Children()) InjectDetached(r, *ch);
}

} // namespace

Node* Container::Instantiate(const Prefab& prefab, Node* parent) {
    if (!parent) {
        if (!_world) {
            Log::Error("Container::Instantiate('" + prefab.Key() + "'): no parent and no world to put the copy in");
            return nullptr;
        }
        return InstantiateIn(prefab, *_world->Scenes().LoadedScenes().back());
    }
    std::unique_ptr<Node> tree = prefab.Build();
    if (!tree) return nullptr;
    Scene* scene = parent->GetScene();
    // Decides who injects: in a loaded scene the world does it as the tree is attached, otherwise
    // it happens below while the tree is still detached.
    const bool injectedByWorld = scene && scene->IsLoaded();
    if (!injectedByWorld) InjectDetached(*this, *tree);
    ResolverScope scope(injectedByWorld ? &scene->GetWorld() : nullptr, this);
    return parent->AddChild(std::move(tree));
}

Node* Container::InstantiateIn(const Prefab& prefab, Scene& scene) {
    std::unique_ptr<Node> tree = prefab.Build();
    if (!tree) return nullptr;
    if (!scene.IsLoaded()) InjectDetached(*this, *tree);
    ResolverScope scope(scene.IsLoaded() ? &scene.GetWorld() : nullptr, this);
    return scene.AddRoot(std::move(tree));
}

void* Container::PrefabComponent(const Prefab& prefab, const std::type_info& type, void* (*cast)(Component*)) {
    if (!_world)
        throw std::logic_error("FromComponentInNewPrefab<" + TypeName(type) + ">: the container has no world");
    Node* root = InstantiateIn(prefab, _world->Scenes().Persistent());
    if (!root)
        throw std::logic_error("FromComponentInNewPrefab<" + TypeName(type) + ">: the template '" + prefab.Key() +
                               "' could not be copied");
    // The first component that cast accepts is the one bound; cast returns null for the others.
    std::vector<Component*> all = root->GetComponentsInChildren<Component>(true);
    for (Component* c : all)
        if (void* found = cast(c)) return found;
    throw std::logic_error("FromComponentInNewPrefab<" + TypeName(type) + ">: the template '" + prefab.Key() +
                           "' has no such component");
}

} // namespace engine
