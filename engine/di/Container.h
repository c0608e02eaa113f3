#pragma once
// The dependency-injection container: installers bind contracts, services and
// components resolve them. Every binding is one shared instance, created on
// first request or, when marked NonLazy, at the end of installation.
//
//   c.Bind<IFoo>().To<Foo>().AsSingle();                 // Foo(Resolver&) or Foo(), then Foo::Inject(r) if present
//   c.Bind<Config>().FromInstance(&config);               // not owned
//   c.Bind<IFoo>().FromMethod([](Resolver& r) { return std::make_unique<Foo>(r.Resolve<Bar>()); }).AsSingle();
//   c.BindInterfacesAndSelfTo<Foo, IFoo>().AsSingle();    // plus IInitializable / ITickable when Foo is one
//   c.Bind<UIManager>().FromComponentInNewPrefab(prefab).AsSingle();
//   c.QueueForInject(state);                              // state.Inject(c) before any Initialize
//   c.FinishInstallation();                               // queued injections, NonLazy, Initialize
//
// The container owns what it creates and deletes it in reverse creation order.
// Shut the world down (World::Shutdown) before destroying the container, so
// scene components can still reach their services in OnDestroy.
#include <functional>
#include <stdexcept>
#include <tuple>
#include <memory>
#include <string>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/content/FieldVisitor.h"
#include "engine/content/TypeName.h"
#include "engine/di/IInitializable.h"
#include "engine/di/ITickable.h"
#include "engine/di/Resolver.h"
#include "engine/scene/Component.h"

namespace engine {

class Node;
class Prefab;
class Scene;
class World;
class Component;
template <class T> struct AssetRef;

class Container;
class ContainerSystem;

namespace di_detail {

template <class T>
concept HasInjectHook = requires(T& t, Resolver& r) { t.Inject(r); };

// One shared instance and how to make it.
struct Provider {
    std::string concreteName;
    std::function<void*(Resolver&)> create; // returns the concrete object
    void (*destroy)(void*) = nullptr;       // set when the container owns the instance
    void* instance = nullptr;
    bool nonLazy = false;
    bool creating = false; // guards against a binding that needs itself
};

struct ContractEntry {
    Provider* provider;
    void* (*cast)(void*); // concrete pointer -> contract pointer
};

} // namespace di_detail

// Returned by To / FromInstance / FromMethod: the binding's scope.
class ScopeBinder {
public:
    ScopeBinder(di_detail::Provider& provider) : _provider(&provider) {}
    // Every binding is single already; kept so installers read like they mean it.
    ScopeBinder& AsSingle() { return *this; }
    // Create the instance at the end of installation instead of on first request.
    ScopeBinder& NonLazy() { _provider->nonLazy = true; return *this; }

private:
    di_detail::Provider* _provider;
};

template <class... Contracts> class ContractBinder {
    static_assert(sizeof...(Contracts) > 0);
    using First = std::tuple_element_t<0, std::tuple<Contracts...>>;

public:
    explicit ContractBinder(Container& c) : _c(c) {}

    template <class Concrete> ScopeBinder To();
    // Not owned: the instance must outlive the container.
    template <class Concrete> ScopeBinder FromInstance(Concrete* instance);
    template <class Concrete> ScopeBinder FromInstance(std::unique_ptr<Concrete> instance);
    // `make(Resolver&)` returns std::unique_ptr<Concrete> (owned) or Concrete* (not owned).
    template <class F> ScopeBinder FromMethod(F make);
    // The component found on (or under) the root of a new copy of the template,
    // created in the persistent scene with this container's injection.
    ScopeBinder FromComponentInNewPrefab(const Prefab& prefab);
    ScopeBinder FromComponentInNewPrefab(const AssetRef<Prefab>& prefab);
    // Self-binding: Bind<Foo>().AsSingle().
    ScopeBinder AsSingle() { return To<First>(); }
    ScopeBinder NonLazy() { return To<First>().NonLazy(); }

private:
    template <class Concrete>
    di_detail::Provider& Register(std::function<void*(Resolver&)> create, void (*destroy)(void*));
    Container& _c;
};

class Container : public Resolver {
public:
    // `world` is needed only for prefab bindings and Instantiate.
    explicit Container(World* world = nullptr);
    ~Container() override;
    Container(const Container&) = delete;
    Container& operator=(const Container&) = delete;

    // Nothing is bound until To / FromInstance / FromMethod / FromComponentInNewPrefab / AsSingle.
    template <class... Contracts> [[nodiscard]] ContractBinder<Contracts...> Bind() {
        return ContractBinder<Contracts...>(*this);
    }
    // Binds Concrete under itself, the listed interfaces, and the container
    // roles (IInitializable, ITickable) it implements.
    template <class Concrete, class... Interfaces> ScopeBinder BindInterfacesAndSelfTo();

    // Binds `instance` (not owned), which points at an object of exactly
    // `type`, under that type: for bindings chosen at run time, such as
    // configuration assets bound by their concrete class.
    ScopeBinder BindInstance(const std::type_info& type, void* instance);

    // Injects `object` (a component, or anything with Inject(Resolver&)) at the
    // end of installation, before any Initialize; at once when installation is over.
    template <class T> void QueueForInject(T& object);

    // Runs queued injections, creates NonLazy bindings, then calls Initialize on
    // every IInitializable in binding order. Call once, after the installers.
    void FinishInstallation();
    bool IsInstalled() const { return _installed; }

    // Ticks every ITickable in binding order (the ContainerSystem calls it each frame).
    void Tick();

    // A new copy of the template under `parent` (or, with none, at the root of
    // the last loaded scene), every component injected from this container before
    // its Awake. Null (with the reason logged) when the copy cannot be made.
    Node* Instantiate(const Prefab& prefab, Node* parent = nullptr);
    Node* InstantiateIn(const Prefab& prefab, Scene& scene);

    World* GetWorld() const { return _world; }
    // Makes this the world's resolver and ticks the tickables every frame after Update.
    void AttachTo(World& world);

    void Inject(Component& component) override;

protected:
    void* ResolveRaw(const std::type_info& contract, bool required) override;
    void ResolveAllRaw(const std::type_info& contract, std::vector<void*>& out) override;
    bool HasBindingRaw(const std::type_info& contract) const override;

private:
    template <class... C> friend class ContractBinder;

    di_detail::Provider& AddProvider(std::string concreteName, std::function<void*(Resolver&)> create,
                                     void (*destroy)(void*));
    void SetInstance(di_detail::Provider& p, void* instance);
    void AddContract(const std::type_info& contract, di_detail::Provider& p, void* (*cast)(void*));
    void* Instance(di_detail::Provider& p);
    void* PrefabComponent(const Prefab& prefab, const std::type_info& type, void* (*cast)(Component*));
    void AddQueued(std::function<void(Resolver&)> inject);

    friend class ContainerSystem;
    World* _world = nullptr;
    ContainerSystem* _system = nullptr; // cleared by whichever of the two goes first
    std::vector<std::unique_ptr<di_detail::Provider>> _providers;
    std::unordered_map<std::type_index, std::vector<di_detail::ContractEntry>> _contracts;
    std::vector<di_detail::Provider*> _created; // creation order, for reverse deletion
    std::vector<std::function<void(Resolver&)>> _injectQueue;
    std::vector<ITickable*> _tickables;
    bool _tickablesDirty = true;
    bool _installed = false;
};

// ---- Templates ------------------------------------------------------------------

template <class... Contracts>
template <class Concrete>
di_detail::Provider& ContractBinder<Contracts...>::Register(std::function<void*(Resolver&)> create,
                                                           void (*destroy)(void*)) {
    static_assert((std::is_base_of_v<Contracts, Concrete> && ...), "the concrete type must derive from every contract");
    di_detail::Provider& p = _c.AddProvider(TypeName<Concrete>(), std::move(create), destroy);
    (_c.AddContract(typeid(Contracts), p,
                    [](void* raw) -> void* { return static_cast<Contracts*>(static_cast<Concrete*>(raw)); }),
     ...);
    return p;
}

template <class... Contracts>
template <class Concrete>
ScopeBinder ContractBinder<Contracts...>::To() {
    static_assert(!std::is_abstract_v<Concrete>, "To<T>() needs a concrete class");
    return ScopeBinder(Register<Concrete>(
        [](Resolver& r) -> void* {
            Concrete* made;
            if constexpr (std::is_constructible_v<Concrete, Resolver&>) made = new Concrete(r);
            else made = new Concrete();
            if constexpr (di_detail::HasInjectHook<Concrete>) {
                try {
                    made->Inject(r);
                } catch (...) {
                    delete made;
                    throw;
                }
            }
            return made;
        },
        [](void* raw) { delete static_cast<Concrete*>(raw); }));
}

template <class... Contracts>
template <class Concrete>
ScopeBinder ContractBinder<Contracts...>::FromInstance(Concrete* instance) {
    if (!instance) throw std::logic_error("FromInstance<" + TypeName<Concrete>() + ">: the instance is null");
    di_detail::Provider& p = Register<Concrete>(nullptr, nullptr);
    _c.SetInstance(p, instance);
    return ScopeBinder(p);
}

template <class... Contracts>
template <class Concrete>
ScopeBinder ContractBinder<Contracts...>::FromInstance(std::unique_ptr<Concrete> instance) {
    if (!instance) throw std::logic_error("FromInstance<" + TypeName<Concrete>() + ">: the instance is null");
    di_detail::Provider& p = Register<Concrete>(nullptr, [](void* raw) { delete static_cast<Concrete*>(raw); });
    _c.SetInstance(p, instance.release());
    return ScopeBinder(p);
}

template <class... Contracts>
template <class F>
ScopeBinder ContractBinder<Contracts...>::FromMethod(F make) {
    using Result = std::invoke_result_t<F&, Resolver&>;
    if constexpr (std::is_pointer_v<Result>) {
        using Concrete = std::remove_pointer_t<Result>;
        return ScopeBinder(Register<Concrete>([make](Resolver& r) mutable -> void* { return make(r); }, nullptr));
    } else {
        using Concrete = typename Result::element_type;
        return ScopeBinder(Register<Concrete>([make](Resolver& r) mutable -> void* { return make(r).release(); },
                                              [](void* p) { delete static_cast<Concrete*>(p); }));
    }
}

template <class... Contracts>
ScopeBinder ContractBinder<Contracts...>::FromComponentInNewPrefab(const Prefab& prefab) {
    static_assert(sizeof...(Contracts) == 1, "bind one component type from a prefab");
    static_assert(std::is_base_of_v<Component, First>, "FromComponentInNewPrefab binds a component type");
    const Prefab* source = &prefab;
    Container& c = _c;
    return ScopeBinder(Register<First>(
        [source, &c](Resolver&) -> void* {
            return c.PrefabComponent(*source, typeid(First),
                                     [](Component* comp) -> void* { return dynamic_cast<First*>(comp); });
        },
        nullptr)); // the component belongs to its node in the persistent scene
}

template <class... Contracts>
ScopeBinder ContractBinder<Contracts...>::FromComponentInNewPrefab(const AssetRef<Prefab>& prefab) {
    if (!prefab.asset) throw std::logic_error("FromComponentInNewPrefab<" + TypeName<First>() +
                                              ">: the template '" + prefab.key + "' is not loaded");
    return FromComponentInNewPrefab(*prefab.asset);
}

template <class Concrete, class... Interfaces> ScopeBinder Container::BindInterfacesAndSelfTo() {
    constexpr bool init = std::is_base_of_v<IInitializable, Concrete> &&
                          !(std::is_same_v<IInitializable, Interfaces> || ...);
    constexpr bool tick = std::is_base_of_v<ITickable, Concrete> && !(std::is_same_v<ITickable, Interfaces> || ...);
    if constexpr (init && tick) return Bind<Concrete, Interfaces..., IInitializable, ITickable>().template To<Concrete>();
    else if constexpr (init) return Bind<Concrete, Interfaces..., IInitializable>().template To<Concrete>();
    else if constexpr (tick) return Bind<Concrete, Interfaces..., ITickable>().template To<Concrete>();
    else return Bind<Concrete, Interfaces...>().template To<Concrete>();
}

template <class T> void Container::QueueForInject(T& object) {
    T* target = &object;
    if constexpr (std::is_base_of_v<Component, T>) {
        AddQueued([target](Resolver& r) { r.Inject(*target); });
    } else {
        static_assert(di_detail::HasInjectHook<T>, "QueueForInject needs a component or a type with Inject(Resolver&)");
        AddQueued([target](Resolver& r) { target->Inject(r); });
    }
}

} // namespace engine
