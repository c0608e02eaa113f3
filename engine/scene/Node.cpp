#include "engine/scene/Node.h"

#include <algorithm>

#include <glm/gtx/matrix_decompose.hpp>

#include "engine/scene/Component.h"
#include "engine/scene/Scene.h"
#include "engine/scene/World.h"

namespace engine {

Node::Node(std::string name) : _name(std::move(name)) {}

Node::~Node() {
    // Children first, so no component outlives the node it points at.
    _children.clear();
    _components.clear();
}

World* Node::GetWorld() const { return _scene ? &_scene->GetWorld() : nullptr; }

// ---- Activation -------------------------------------------------------------

bool Node::ParentActive() const {
    if (_parent) return _parent->_activeInHierarchy;
    return _scene && _scene->IsLoaded() && !_scene->IsUnloading();
}

void Node::SetActive(bool active) {
    if (_activeSelf == active) return;
    _activeSelf = active;
    if (active && _scene && _scene->IsLoaded()) _scene->GetWorld().InjectTree(*this);
    RefreshActive();
}

void Node::RefreshActive() {
    const bool now = _activeSelf && !_destroyRequested && ParentActive();
    if (now == _activeInHierarchy) return;
    _activeInHierarchy = now;
    World* world = GetWorld();
    // Hooks may add components or children: walk by index and re-check sizes.
    if (world) {
        for (size_t i = 0; i < _components.size(); ++i) {
            Component& c = *_components[i];
            if (c._destroyed) continue;
            if (now) world->ActivateComponent(c);
            else world->DisableComponent(c);
            if (_activeInHierarchy != now) return; // a hook flipped us back; it has handled the rest
        }
    }
    for (size_t i = 0; i < _children.size(); ++i) _children[i]->RefreshActive();
}

// ---- Hierarchy --------------------------------------------------------------

void Node::SetSceneRecursive(Scene* scene) {
    _scene = scene;
    for (auto& c : _children) c->SetSceneRecursive(scene);
}

Node* Node::CreateChild(std::string name) { return AddChild(Create(std::move(name))); }

void Node::MarkInjectionStale() {
    for (Node* n = this; n; n = n->_parent) n->_subtreeInjected = false;
}

Node* Node::AddChild(std::unique_ptr<Node> child) {
    Node* raw = child.get();
    raw->_parent = this;
    raw->InvalidateWorld();
    _children.push_back(std::move(child));
    raw->SetSceneRecursive(_scene);
    if (_scene && _scene->IsLoaded()) _scene->GetWorld().InjectTree(*raw);
    if (!raw->_subtreeInjected) MarkInjectionStale();
    raw->RefreshActive();
    return raw;
}

std::unique_ptr<Node> Node::TakeChild(Node* child) {
    // Pools take their newest child and layers give back their oldest: look
    // from both ends at once.
    auto it = _children.end();
    for (size_t lo = 0, hi = _children.size(); lo < hi;) {
        if (_children[lo].get() == child) { it = _children.begin() + std::ptrdiff_t(lo); break; }
        if (_children[--hi].get() == child) { it = _children.begin() + std::ptrdiff_t(hi); break; }
        ++lo;
    }
    if (it == _children.end()) return nullptr;
    std::unique_ptr<Node> owned = std::move(*it);
    _children.erase(it);
    owned->_parent = nullptr;
    return owned;
}

std::unique_ptr<Node> Node::Detach() {
    // Deactivate while still in place so OnDisable sees the old hierarchy.
    const bool wasActiveSelf = _activeSelf;
    if (_activeInHierarchy) {
        _activeSelf = false;
        RefreshActive();
        _activeSelf = wasActiveSelf;
    }
    const Mat4 world = WorldMatrix();
    std::unique_ptr<Node> owned;
    if (_parent) owned = _parent->TakeChild(this);
    else if (_scene) owned = _scene->TakeRoot(this);
    if (!owned) return nullptr;
    SetSceneRecursive(nullptr);
    // Keep the world pose as the new local pose.
    Vec3 skew;
    Vec4 persp;
    glm::decompose(world, _localScale, _localRotation, _localPosition, skew, persp);
    InvalidateWorld();
    return owned;
}

void Node::SetParent(Node* parent, bool keepWorld) {
    if (parent == _parent && (parent || _scene)) return;
    if (parent && (parent == this || parent->IsDescendantOf(this))) return;
    const Vec3 worldPos = Position();
    const Quat worldRot = Rotation();
    const Vec3 worldScale = LossyScale();
    Scene* targetScene = parent ? parent->_scene : _scene;

    std::unique_ptr<Node> owned;
    if (_parent) owned = _parent->TakeChild(this);
    else if (_scene) owned = _scene->TakeRoot(this);
    if (!owned) return; // a detached node is attached through AddChild/AddRoot

    if (parent) {
        _parent = parent;
        parent->_children.push_back(std::move(owned));
    } else if (targetScene) {
        targetScene->_roots.push_back(std::move(owned));
    }
    if (_scene != targetScene) SetSceneRecursive(targetScene);
    if (keepWorld) {
        SetPosition(worldPos);
        SetRotation(worldRot);
        const Vec3 parentScale = parent ? parent->LossyScale() : Vec3{1, 1, 1};
        auto safeDiv = [](float a, float b) { return std::fabs(b) < 1e-8f ? a : a / b; };
        _localScale = {safeDiv(worldScale.x, parentScale.x), safeDiv(worldScale.y, parentScale.y),
                       safeDiv(worldScale.z, parentScale.z)};
    }
    InvalidateWorld();
    if (_scene && _scene->IsLoaded()) _scene->GetWorld().InjectTree(*this);
    if (!_subtreeInjected && _parent) _parent->MarkInjectionStale();
    RefreshActive();
}

void Node::SetAsLastSibling() {
    auto& list = _parent ? _parent->_children : (_scene ? _scene->_roots : _children);
    if (&list == &_children) return;
    auto it = std::find_if(list.begin(), list.end(), [&](auto& c) { return c.get() == this; });
    if (it == list.end()) return;
    std::rotate(it, it + 1, list.end());
}

size_t Node::SiblingIndex() const {
    const auto* list = _parent ? &_parent->_children : (_scene ? &_scene->_roots : nullptr);
    if (!list) return 0;
    for (size_t i = 0; i < list->size(); ++i)
        if ((*list)[i].get() == this) return i;
    return 0;
}

Node* Node::Find(std::string_view path) const {
    const Node* current = this;
    while (!path.empty()) {
        const size_t slash = path.find('/');
        const std::string_view head = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
        if (head.empty() || head == ".") continue;
        const Node* next = nullptr;
        if (head == "..") next = current->_parent;
        else
            for (auto& c : current->_children)
                if (c->_name == head) { next = c.get(); break; }
        if (!next) return nullptr;
        current = next;
    }
    return const_cast<Node*>(current);
}

bool Node::IsDescendantOf(const Node* ancestor) const {
    for (const Node* n = _parent; n; n = n->_parent)
        if (n == ancestor) return true;
    return false;
}

std::string Node::Path() const {
    return _parent ? _parent->Path() + "/" + _name : _name;
}

// ---- Components -------------------------------------------------------------

Component* Node::AddComponent(std::unique_ptr<Component> component) {
    Component* raw = component.get();
    raw->_node = this;
    _components.push_back(std::move(component));
    if (_scene && _scene->IsLoaded()) {
        World& w = _scene->GetWorld();
        w.Inject(*raw);
        if (!raw->_injected) MarkInjectionStale();
        if (_activeInHierarchy) w.ActivateComponent(*raw);
    } else {
        MarkInjectionStale();
    }
    return raw;
}

// ---- Destruction ------------------------------------------------------------

void Node::Destroy() {
    if (_destroyRequested) return;
    if (_scene && _scene->IsLoaded()) {
        _scene->GetWorld().QueueDestroy(*this);
        return;
    }
    // Not in a live scene: nobody will call hooks, delete now through the owner.
    // A detached root is owned by whoever holds its unique_ptr; it is only marked.
    _destroyRequested = true;
    std::unique_ptr<Node> owned;
    if (_parent) owned = _parent->TakeChild(this);
    else if (_scene) owned = _scene->TakeRoot(this);
    // `owned` deletes this node on return: touch nothing after this line.
}

// ---- Transform --------------------------------------------------------------

void Node::InvalidateWorld() {
    // Already stale: so is everything below, and nobody has seen a version of
    // this pose since (reading the version refreshes the pose).
    if (_worldDirty) return;
    ++_transformVersion;
    _worldDirty = true;
    for (auto& c : _children) c->InvalidateWorld();
}

void Node::SetLocalPosition(const Vec3& p) { _localPosition = p; InvalidateWorld(); }
void Node::SetLocalRotation(const Quat& r) { _localRotation = glm::normalize(r); InvalidateWorld(); }
void Node::SetLocalScale(const Vec3& s) { _localScale = s; InvalidateWorld(); }
void Node::SetLocalPose(const Vec3& p, const Quat& r) {
    _localPosition = p;
    _localRotation = glm::normalize(r);
    InvalidateWorld();
}

const Mat4& Node::WorldMatrix() const {
    if (_worldDirty) {
        const Mat4 local = math::Trs(_localPosition, _localRotation, _localScale);
        if (_parent) {
            _world = _parent->WorldMatrix() * local;
            _worldRotation = glm::normalize(_parent->_worldRotation * _localRotation);
            _worldScale = _parent->_worldScale * _localScale;
        } else {
            _world = local;
            _worldRotation = _localRotation;
            _worldScale = _localScale;
        }
        _worldDirty = false;
    }
    return _world;
}

Mat4 Node::WorldToLocalMatrix() const { return glm::inverse(WorldMatrix()); }

Vec3 Node::Position() const { return Vec3(WorldMatrix()[3]); }

Quat Node::Rotation() const {
    if (_worldDirty) WorldMatrix();
    return _worldRotation;
}

Vec3 Node::LossyScale() const {
    if (_worldDirty) WorldMatrix();
    return _worldScale;
}

void Node::SetPosition(const Vec3& p) {
    if (_parent) {
        // Containers and pools usually sit at the origin unrotated: their inverse is themselves.
        const Mat4& parentWorld = _parent->WorldMatrix();
        _localPosition = parentWorld == Mat4(1.0f) ? p : Vec3(glm::inverse(parentWorld) * Vec4(p, 1.0f));
    } else {
        _localPosition = p;
    }
    InvalidateWorld();
}

void Node::SetRotation(const Quat& r) {
    _localRotation = _parent ? glm::normalize(glm::inverse(_parent->Rotation()) * r) : glm::normalize(r);
    InvalidateWorld();
}

void Node::SetPose(const Vec3& p, const Quat& r) {
    SetRotation(r);
    SetPosition(p);
}

void Node::LookAt(const Vec3& target, const Vec3& up) {
    const Vec3 dir = target - Position();
    if (glm::dot(dir, dir) < 1e-12f) return;
    SetRotation(math::LookRotation(dir, up));
}

Vec3 Node::TransformPoint(const Vec3& local) const { return Vec3(WorldMatrix() * Vec4(local, 1.0f)); }
Vec3 Node::InverseTransformPoint(const Vec3& world) const {
    return Vec3(glm::inverse(WorldMatrix()) * Vec4(world, 1.0f));
}
Vec3 Node::TransformVector(const Vec3& local) const { return Vec3(WorldMatrix() * Vec4(local, 0.0f)); }

} // namespace engine
