#pragma once
// A node of the scene tree: name, activation, physics layer, transform, children
// and components. Nodes own their children and components.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "engine/scene/Component.h"
#include "engine/scene/ComponentCast.h"

namespace engine {

class Component;
class Scene;
class World;

class Node {
public:
    using HandleBase = Node;

    explicit Node(std::string name = "Node");
    ~Node();
    Node(const Node&) = delete;
    Node& operator=(const Node&) = delete;

    // A node outside any scene; attach it with Scene::AddRoot or Node::AddChild.
    static std::unique_ptr<Node> Create(std::string name = "Node") { return std::make_unique<Node>(std::move(name)); }

    // A weak handle: null once this node is deleted.
    Handle<Node> GetHandle() const { return Handle<Node>(_handleSlot.Id()); }

    const std::string& Name() const { return _name; }
    void SetName(std::string name) { _name = std::move(name); }

    // Physics layer, 0..31.
    int Layer() const { return _layer; }
    void SetLayer(int layer) { _layer = layer < 0 ? 0 : (layer > 31 ? 31 : layer); }

    // ---- Activation -------------------------------------------------------
    bool ActiveSelf() const { return _activeSelf; }
    // Own flag and every ancestor's, and the node is in a loaded scene.
    bool ActiveInHierarchy() const { return _activeInHierarchy; }
    void SetActive(bool active);

    // ---- Hierarchy --------------------------------------------------------
    Node* Parent() const { return _parent; }
    Scene* GetScene() const { return _scene; }
    World* GetWorld() const;
    size_t ChildCount() const { return _children.size(); }
    Node* Child(size_t i) const { return _children[i]; }
    const std::vector<Node*>& Children() const { return _children; }
    Node* CreateChild(std::string name = "Node");
    Node* AddChild(std::unique_ptr<Node> child);
    // Moves this node under `parent` (nullptr: to the root of its scene). With
    // keepWorld the world pose is kept, else the local pose is.
    void SetParent(Node* parent, bool keepWorld = true);
    void SetAsLastSibling();
    size_t SiblingIndex() const;
    // Child by path of names separated by '/', e.g. "Body/Wheels/FrontLeft".
    Node* Find(std::string_view path) const;
    bool IsDescendantOf(const Node* ancestor) const;
    // Path of names from the scene root, for messages.
    std::string Path() const;
    // Detaches this node from its parent or scene and hands over ownership; the
    // subtree is deactivated first. Used by pools and tools.
    std::unique_ptr<Node> Detach();

    // ---- Components -------------------------------------------------------
    template <class T, class... Args> T* AddComponent(Args&&... args) {
        auto c = std::make_unique<T>(std::forward<Args>(args)...);
        c->SetHooks(Component::HooksOf<T>());
        c->SetTriggerEventsHandled(Component::TriggerEventsHandled<T>());
        T* raw = c.get();
        AddComponent(std::move(c));
        return raw;
    }
    Component* AddComponent(std::unique_ptr<Component> component);
    const std::vector<std::unique_ptr<Component>>& Components() const { return _components; }

    template <class T> T* GetComponent() const {
        for (auto& c : _components)
            if (auto* t = ComponentCast<T>(c.get()); t && !c->IsDestroyed()) return t;
        return nullptr;
    }
    template <class T> T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !_activeInHierarchy && _scene) return nullptr;
        if (auto* t = GetComponent<T>()) return t;
        for (auto& ch : _children)
            if (auto* t = ch->GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <class T> void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
        if (!includeInactive && !_activeInHierarchy && _scene) return;
        for (auto& c : _components)
            if (auto* t = ComponentCast<T>(c.get()); t && !c->IsDestroyed()) out.push_back(t);
        for (auto& ch : _children) ch->GetComponentsInChildren<T>(out, includeInactive);
    }
    template <class T> std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        GetComponentsInChildren<T>(out, includeInactive);
        return out;
    }
    template <class T> T* GetComponentInParent() const {
        for (const Node* n = this; n; n = n->_parent)
            if (auto* t = n->GetComponent<T>()) return t;
        return nullptr;
    }

    // ---- Destruction ------------------------------------------------------
    // Destroys the node and its subtree at the end of the frame (immediately
    // when the node is in no loaded scene).
    void Destroy();
    bool IsDestroyed() const { return _destroyRequested; }

    // ---- Transform (local) ------------------------------------------------
    const Vec3& LocalPosition() const { return _localPosition; }
    const Quat& LocalRotation() const { return _localRotation; }
    const Vec3& LocalScale() const { return _localScale; }
    void SetLocalPosition(const Vec3& p);
    void SetLocalRotation(const Quat& r);
    void SetLocalScale(const Vec3& s);
    void SetLocalPose(const Vec3& p, const Quat& r);
    Vec3 LocalEulerAngles() const { return math::ToEuler(_localRotation); }
    void SetLocalEulerAngles(const Vec3& degrees) { SetLocalRotation(math::Euler(degrees)); }

    // ---- Transform (world) ------------------------------------------------
    Vec3 Position() const;
    Quat Rotation() const;
    Vec3 LossyScale() const;
    void SetPosition(const Vec3& p);
    void SetRotation(const Quat& r);
    void SetPose(const Vec3& p, const Quat& r);
    Vec3 EulerAngles() const { return math::ToEuler(Rotation()); }
    void SetEulerAngles(const Vec3& degrees) { SetRotation(math::Euler(degrees)); }
    const Mat4& WorldMatrix() const;
    Mat4 WorldToLocalMatrix() const;

    Vec3 Right() const { return Rotation() * math::Right; }
    Vec3 Up() const { return Rotation() * math::Up; }
    Vec3 Forward() const { return Rotation() * math::Forward; }
    void LookAt(const Vec3& worldTarget, const Vec3& worldUp = math::Up);
    void Translate(const Vec3& worldDelta) { SetPosition(Position() + worldDelta); }

    Vec3 TransformPoint(const Vec3& local) const;
    Vec3 InverseTransformPoint(const Vec3& world) const;
    Vec3 TransformDirection(const Vec3& local) const { return Rotation() * local; }
    Vec3 InverseTransformDirection(const Vec3& world) const { return glm::inverse(Rotation()) * world; }
    Vec3 TransformVector(const Vec3& local) const; // with scale

    // Changes whenever this node's world matrix may have changed (own or an
    // ancestor's transform) since it was last read. Lets physics and rendering
    // skip unmoved nodes. Reading it brings the world pose up to date, which is
    // what lets a move of an already stale subtree skip walking it again.
    uint32_t TransformVersion() const {
        if (_worldDirty) WorldMatrix();
        return _transformVersion;
    }

private:
    friend class Scene;
    friend class SceneManager;
    friend class World;
    friend class Component;

    void InvalidateWorld();
    void SetSceneRecursive(Scene* scene);
    // Recomputes the activation of this subtree after a flag, parent or scene change.
    void RefreshActive();
    bool ParentActive() const;
    std::unique_ptr<Node> TakeChild(Node* child);
    // Something under this node may want injection again: forget the shortcut up to the root.
    void MarkInjectionStale();

    // Hot fields first: activation and invalidation walks read only these, so
    // a pooled object switching on or off touches one or two cache lines per node.
    Node* _parent = nullptr;
    Scene* _scene = nullptr;
    // Owned. Plain pointers so that taking a child out of a long list (a layer
    // giving back its oldest platform) is one memmove, not a move per sibling.
    std::vector<Node*> _children;
    std::vector<std::unique_ptr<Component>> _components;
    uint32_t _transformVersion = 0;
    int _layer = 0;
    bool _activeSelf = true;
    bool _activeInHierarchy = false;
    bool _destroyRequested = false;
    // Every component on this node and below has been injected, so a
    // reactivation (pooled objects) needs no walk. True implies true below.
    bool _subtreeInjected = false;
    // World pose cache, valid while !_worldDirty. A dirty node has only dirty
    // descendants, so invalidation stops at the first node already dirty.
    mutable bool _worldDirty = true;

    Vec3 _localPosition{0, 0, 0};
    Quat _localRotation{1, 0, 0, 0};
    Vec3 _localScale{1, 1, 1};
    mutable Mat4 _world{1.0f};
    mutable Quat _worldRotation{1, 0, 0, 0};
    mutable Vec3 _worldScale{1, 1, 1};
    std::string _name;
    HandleSlot _handleSlot{this};
    size_t _lastTakenAt = 0; // where TakeChild last found a child: the next is often beside it
};

template <class T> T* Component::GetComponent() const { return _node->GetComponent<T>(); }

// Asked of every component in every frame's loops and trigger deliveries: kept inline.
inline bool Component::IsActiveAndEnabled() const {
    return _enabled && !_destroyed && _node && _node->ActiveInHierarchy();
}

// Handles to nodes, kept by what refers to a node it does not own.
using NodeHandle = Handle<Node>;

} // namespace engine
