#pragma once
// Behaviour attached to a node. The world calls the hooks below in the usual
// order: Inject (dependencies) before any creation hook, Awake and OnEnable when
// the node first becomes active in a loaded scene, Start before the first
// FixedUpdate/Update, then OnDisable and OnDestroy on the way out.
#include <cstdint>
#include <string_view>
#include <type_traits>

#include "engine/core/Handle.h"

namespace engine {

class Node;
class World;
class Resolver;
class FieldVisitor;
class Collider;
class ComponentRegistry;

class Component {
public:
    using HandleBase = Component; // Handle<T> resolves through this base

    Component() = default;
    virtual ~Component() = default;
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;

    Node& GetNode() const { return *_node; }
    World& GetWorld() const; // only valid while the node is in a loaded scene
    World* TryGetWorld() const;

    bool Enabled() const { return _enabled; }
    void SetEnabled(bool enabled);
    bool IsActiveAndEnabled() const;
    bool IsDestroyed() const { return _destroyed; }

    // Removes this component at the end of the frame (OnDisable, OnDestroy, delete).
    void Destroy();

    template <class T> T* GetComponent() const;

    // The slot behind Handle<T> (see HandleOf): null after OnDestroy or a new life.
    handle_detail::SlotId HandleId() const { return _handleSlot.Id(); }

    // The per-frame hooks a component of type T has: those that T or a base
    // between it and Component declares. The world keeps one update list per
    // hook, so a component is walked only in the phases it has work in;
    // components without any (renderers, colliders) stay out of them all.
    enum : uint8_t { kFixedUpdateHook = 1, kUpdateHook = 2, kLateUpdateHook = 4, kAllHooks = 7 };
    template <class T> static constexpr uint8_t HooksOf() {
        using Hook = void (Component::*)();
        return uint8_t((std::is_same_v<decltype(&T::FixedUpdate), Hook> ? 0 : kFixedUpdateHook) |
                       (std::is_same_v<decltype(&T::Update), Hook> ? 0 : kUpdateHook) |
                       (std::is_same_v<decltype(&T::LateUpdate), Hook> ? 0 : kLateUpdateHook));
    }
    template <class T> static constexpr bool TicksEveryFrame() { return HooksOf<T>() != 0; }

    // Bits of the trigger events a component of type T handles: T or a base
    // between it and Component declares OnTriggerEnter, OnTriggerStay or
    // OnTriggerExit. Physics calls no other.
    static constexpr uint8_t kTriggerEnter = 1, kTriggerStay = 2, kTriggerExit = 4;
    template <class T> static constexpr uint8_t TriggerEventsHandled() {
        using Hook = void (Component::*)(Collider&);
        return uint8_t((std::is_same_v<decltype(&T::OnTriggerEnter), Hook> ? 0 : kTriggerEnter) |
                       (std::is_same_v<decltype(&T::OnTriggerStay), Hook> ? 0 : kTriggerStay) |
                       (std::is_same_v<decltype(&T::OnTriggerExit), Hook> ? 0 : kTriggerExit));
    }
    bool HandlesTriggerEvents(uint8_t events) const { return (_triggerEvents & events) != 0; }

    // Authored fields, read from prefabs and scenes by the content loader.
    virtual void DescribeFields(FieldVisitor&) {}
    // Receives dependencies from the container; runs before Awake.
    virtual void Inject(Resolver&) {}

    // Engine hooks. Public so engine modules (physics, ui) can deliver them;
    // game code overrides them but does not call them.
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void FixedUpdate() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnTriggerEnter(Collider&) {}
    virtual void OnTriggerStay(Collider&) {}
    virtual void OnTriggerExit(Collider&) {}

    // True for components that only draw their node (renderers, world text):
    // a pose animated on a subtree that carries nothing else is only ever seen
    // in a drawn picture.
    virtual bool OnlyDraws() const { return false; }

protected:
    // A pooled object handed out again: handles to its earlier life read null.
    void StartNewLife() { _handleSlot.Renew(); }
    // A sleeping component keeps its place in the update order but gets no
    // FixedUpdate, Update or LateUpdate until it wakes itself; being switched
    // off or on wakes it too.
    // `untilDrawn`: the world also wakes it when its picture is drawn again
    // (World::SetDrawn), for work that only a drawn picture needs.
    void SetSleeping(bool sleeping, bool untilDrawn = false) {
        _sleeping = sleeping;
        _wakeWhenDrawn = sleeping && untilDrawn;
    }
    bool IsSleeping() const { return _sleeping; }

private:
    friend class Node;
    friend class World;
    friend class ComponentRegistry;

    // Set where the type is still known (Node::AddComponent<T>, the content
    // registry); a component handed over as a plain Component keeps every hook.
    void SetHooks(uint8_t hooks) { _hooks = hooks; }
    void SetTriggerEventsHandled(uint8_t events) { _triggerEvents = events; }

    HandleSlot _handleSlot{this};
    Node* _node = nullptr;
    int32_t _updateIndex[3] = {-1, -1, -1}; // slot in each of the world's update lists while enabled
    int32_t _startIndex = -1;  // slot in the world's pending-start list
    bool _enabled = true;
    bool _injected = false;
    bool _awoken = false;
    bool _enabledCalled = false; // OnEnable ran and OnDisable has not yet
    bool _started = false;
    bool _destroyed = false;     // Destroy requested or done
    uint8_t _hooks = kAllHooks;  // the update lists it goes into while enabled
    bool _sleeping = false;      // skipped by the update list (see SetSleeping)
    bool _wakeWhenDrawn = false; // woken when the world is drawn again
    uint8_t _triggerEvents = kTriggerEnter | kTriggerStay | kTriggerExit; // the ones worth calling
};

// A weak handle to `component` as its own type.
template <class T> Handle<T> HandleOf(const T& component) {
    static_assert(std::is_base_of_v<Component, T>, "HandleOf takes a component");
    return Handle<T>(component.HandleId());
}

} // namespace engine

// Node's templates need Component complete, and Component::GetComponent needs Node.
#include "engine/scene/Node.h"
