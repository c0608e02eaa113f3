#pragma once
// One running game world: the clock, the random source, the scenes, the engine
// systems (physics, tasks, tweens, cameras, renderer...) and the frame loop.
//
// A frame runs as:
//   fixed steps (FixedUpdate, then systems' FixedStep: physics and triggers),
//   Update, systems' PostUpdate (tickables, coroutines and timers, tweens),
//   LateUpdate, systems' PostLateUpdate (camera brain), deferred destruction,
//   systems' Render.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <utility>
#include <vector>

#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/scene/SceneManager.h"

namespace engine {

class Component;
class Node;
class Resolver;
class World;

// An engine service driven by the frame loop. Systems run in ascending `order`
// within each phase.
class WorldSystem {
public:
    virtual ~WorldSystem() = default;
    // The world has just taken this system.
    virtual void OnAdded(World&) {}
    virtual void FixedStep(World&) {}
    virtual void PostUpdate(World&) {}
    virtual void PostLateUpdate(World&) {}
    virtual void Render(World&) {}
    // A node (and so its components) is about to be deleted.
    virtual void OnNodeDestroyed(Node&) {}
};

// Suggested orders, so modules agree without knowing each other.
namespace system_order {
inline constexpr int Physics = 100;
inline constexpr int Tickables = 100;
inline constexpr int Tasks = 200;
inline constexpr int Tweens = 300;
inline constexpr int Animators = 400;
inline constexpr int Cameras = 100;
inline constexpr int Ui = 200;
inline constexpr int Renderer = 100;
} // namespace system_order

class World {
public:
    explicit World(uint64_t seed = 0x5eed);
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    Time& GetTime() { return _time; }
    const Time& GetTime() const { return _time; }
    Random& GetRandom() { return _random; }
    SceneManager& Scenes() { return _scenes; }

    // Whether anything shows this world's picture. A headless runner that draws
    // nothing switches it off (RenderSystem::SetDrawing does); animators then
    // leave the poses that only a drawn picture would show.
    void SetDrawn(bool drawn);
    bool IsDrawn() const { return _drawn; }

    // Whether this frame's Update phase has gone past `c`'s place in the update
    // order (true between frames, false until the phase starts).
    bool UpdatedThisFrame(const Component& c) const;

    // Advances one frame by `unscaledDelta` seconds of real time.
    void Frame(float unscaledDelta);
    // Runs frames of `frameDelta` until `seconds` of unscaled time have passed.
    void Advance(float seconds, float frameDelta = 1.0f / 60.0f);

    // ---- Systems ------------------------------------------------------------
    template <class T> T& AddSystem(std::unique_ptr<T> system, int order = 0) {
        T& ref = *system;
        AddSystemImpl(std::type_index(typeid(T)), std::move(system), order);
        return ref;
    }
    template <class T> T* FindSystem() const {
        // Looked up on every collider and renderer switch-on: answered from a
        // table by a number each system type draws once per run.
        static const uint32_t id = NextSystemTypeId();
        if (id < _systemById.size() && _systemById[id] != kUnknownSystem) return static_cast<T*>(_systemById[id]);
        return static_cast<T*>(FindSystemImpl(std::type_index(typeid(T)), id));
    }
    template <class T> T& GetSystem() const {
        T* s = FindSystem<T>();
        if (!s) MissingSystem(typeid(T).name());
        return *s;
    }

    // ---- Injection ----------------------------------------------------------
    // Components of nodes entering a loaded scene are injected from here first.
    void SetResolver(Resolver* resolver) { _resolver = resolver; }
    Resolver* GetResolver() const { return _resolver; }

    // Destroys every scene (persistent included) now, with OnDisable/OnDestroy.
    void Shutdown();

private:
    friend class Node;
    friend class Component;
    friend class Scene;
    friend class SceneManager;

    struct SystemEntry {
        std::type_index type;
        std::unique_ptr<WorldSystem> system;
        int order;
    };
    void AddSystemImpl(std::type_index type, std::unique_ptr<WorldSystem> system, int order);
    WorldSystem* FindSystemImpl(std::type_index type, uint32_t id) const;
    static uint32_t NextSystemTypeId();
    static WorldSystem* const kUnknownSystem;
    [[noreturn]] static void MissingSystem(const char* name);

    // Lifecycle plumbing used by Node and Component.
    void InjectTree(Node& node);
    void Inject(Component& c);
    void ActivateComponent(Component& c); // node became active: Awake, OnEnable
    void EnableComponent(Component& c);
    void DisableComponent(Component& c);
    void QueueDestroy(Node& node);
    void QueueDestroy(Component& c);
    void DestroyNow(Node& node);             // OnDisable, OnDestroy, delete
    static void MarkDestroyRequested(Node& node);
    void DestroyComponentNow(Component& c);
    void CallOnDestroyRecursive(Node& node);
    void FlushStarts();
    void ProcessDestroyQueue();
    void CompactUpdateList();
    void Compact(int list);

    Time _time;
    Random _random;
    SceneManager _scenes;
    Resolver* _resolver = nullptr;
    std::vector<SystemEntry> _systems;
    // Answers of FindSystem by system type number (null for "none",
    // kUnknownSystem for "not asked yet"). Forgotten whenever the list changes.
    mutable std::vector<WorldSystem*> _systemById;

    // Enabled components with a FixedUpdate, an Update, a LateUpdate hook, in
    // the order they were switched on; null slots compacted after a phase.
    struct UpdateList {
        std::vector<Component*> items;
        bool holes = false;
    };
    enum { kFixedList, kUpdateList, kLateList, kListCount };
    UpdateList _lists[kListCount];
    std::vector<Component*> _pendingStart; // enabled but not yet started
    std::vector<Node*> _destroyNodes;
    std::vector<Component*> _destroyComponents;
    float _fixedAccumulator = 0;
    int _iterating = 0; // >0 while a phase walks an update list
    bool _drawn = true;
    size_t _updateCursor = SIZE_MAX; // slot the Update phase is at; SIZE_MAX outside it
};

} // namespace engine
