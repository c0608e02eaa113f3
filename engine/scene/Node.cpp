/*
 * Keeps a tree of owned nodes and carries changes of scene, injection, activation and pose through
 * it. A move unlinks the node, links it in its new place, sets the scene pointers, injects
 * dependencies and refreshes activation last, so that hooks run on a finished tree. Activation is
 * pushed down and stops at a node whose state did not change. Poses are lazy: a setter marks the
 * subtree stale, and the next read recomputes the matrix from the parent's.
 */
#include "engine/scene/Node.h"

#include <algorithm>

#include <glm/gtx/matrix_decompose.hpp>

#include "engine/core/Check.h"
#include "engine/core/FindFromBothEnds.h"
#include "engine/scene/Component.h"
#include "engine/scene/Scene.h"
#include "engine/scene/World.h"

namespace engine {

namespace {
// The frame of a scene root's parent, and of pools and containers at the origin.
const Mat4 kIdentityFrame(1.0f);
} // namespace

Node::Node(std::string name) : _name(std::move(name)) {}

Node::~Node() {
    // Children first, so no component outlives the node it points at.
    std::vector<Node*> children;
    // Emptied before the deletes, so _children never holds a pointer to a child that is already
    // gone.
    children.swap(_children);
    for (Node* child : children) delete child;
    _components.clear();
}

World* Node::GetWorld() const { return _scene ? &_scene->GetWorld() : nullptr; }

// ---- Activation -------------------------------------------------------------

bool Node::ParentActive() const {
    // The parent's cached flag already covers its own ancestors, so one step up is enough. A root
    // depends on its scene instead.
    if (_parent) return _parent->_activeInHierarchy;
    return _scene && _scene->IsLoaded() && !_scene->IsUnloading();
}

void Node::SetActive(bool active) {
    if (_activeSelf == active) return;
    _activeSelf = active;
    // Injection comes before RefreshActive, which may run Awake and OnEnable, and those expect
    // their dependencies.
    if (active && _scene && _scene->IsLoaded()) _scene->GetWorld().InjectTree(*this);
    RefreshActive();
}

void Node::RefreshActive() {
    const bool now = _activeSelf && !_destroyRequested && ParentActive();
    if (now == _activeInHierarchy) return;
    // Stored before any hook runs, so hooks see the new state and a nested call compares against
    // it.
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
    // Children follow after this node's own components, so a parent's hooks run before those of
    // its children.
    for (size_t i = 0; i < _children.size(); ++i) _children[i]->RefreshActive();
}

// ---- Hierarchy --------------------------------------------------------------

void Node::SetSceneRecursive(Scene* scene) {
    _scene = scene;
    for (auto& c : _children) c->SetSceneRecursive(scene);
}

Node* Node::CreateChild(std::string name) { return AddChild(Create(std::move(name))); }

void Node::MarkInjectionStale() {
    // A true flag promises that everything below is injected, so one stale node makes the flag
    // wrong on all its ancestors.
    for (Node* n = this; n; n = n->_parent) n->_subtreeInjected = false;
}

Node* Node::AddChild(std::unique_ptr<Node> child) {
    Node* raw = child.get();
    raw->_parent = this;
    raw->InvalidateWorld();
    // The slot is made while the unique_ptr still owns the child: if growing the vector throws,
    // the child is not leaked.
    _children.push_back(nullptr);
    _children.back() = child.release();
    raw->SetSceneRecursive(_scene);
    if (_scene && _scene->IsLoaded()) _scene->GetWorld().InjectTree(*raw);
    if (!raw->_subtreeInjected) MarkInjectionStale();
    raw->RefreshActive();
    return raw;
}

// Only unlinks the child and clears its parent. The scene pointer, activation and cached pose stay
// as they were, for the caller to settle. Returns null when the node is not a child of this one.
std::unique_ptr<Node> Node::TakeChild(Node* child) {
    // Pools take their newest child and layers give back their oldest.
    const size_t at = FindNear(_children.data(), _children.size(), child, _lastTakenAt);
    if (at == _children.size()) return nullptr;
    _lastTakenAt = at;
    std::unique_ptr<Node> owned(_children[at]);
    _children.erase(_children.begin() + std::ptrdiff_t(at));
    owned->_parent = nullptr;
    return owned;
}

std::unique_ptr<Node> Node::Detach() {
    // Deactivate while still in place so OnDisable sees the old hierarchy.
    const bool wasActiveSelf = _activeSelf;
    // The own flag is cleared just long enough for RefreshActive to switch the subtree off, then
    // restored, so the node can become active again when it is attached later.
    if (_activeInHierarchy) {
        _activeSelf = false;
        RefreshActive();
        _activeSelf = wasActiveSelf;
    }
    // Read before the parent link is cut, since the matrix is computed through the parent.
    const Mat4 world = WorldMatrix();
    std::unique_ptr<Node> owned;
    if (_parent) owned = _parent->TakeChild(this);
    else if (_scene) owned = _scene->TakeRoot(this);
    if (!owned) return nullptr;
    SetSceneRecursive(nullptr);
    // Keep the world pose as the new local pose.
    Vec3 skew;
    Vec4 persp;
    // Position, rotation and scale are kept; any skew, which rotation under a non-uniformly scaled
    // parent can produce, is dropped.
    glm::decompose(world, _localScale, _localRotation, _localPosition, skew, persp);
    InvalidateWorld();
    return owned;
}

void Node::SetParent(Node* parent, bool keepWorld) {
    // Already in place. A detached node given a null parent passes this test but has no owner to
    // be taken from, so it leaves at the check for `owned` below.
    if (parent == _parent && (parent || _scene)) return;
    // Moving a node under itself would cut the subtree out of the scene and leak it.
    if (parent && !DRILL_CHECK(parent != this && !parent->IsDescendantOf(this),
                               "cannot move node '" + _name + "' under '" + parent->Name() +
                                   "', which is the node itself or lies inside it; move the inner node out first"))
        return;
    // Between two parents with the same frame (pools and containers at the
    // origin) the world pose is kept by keeping the local one, exactly.
    const Mat4& fromFrame = _parent ? _parent->WorldMatrix() : kIdentityFrame;
    const Mat4& toFrame = parent ? parent->WorldMatrix() : kIdentityFrame;
    keepWorld = keepWorld && fromFrame != toFrame;
    // The world pose has to be read while the old parent is still linked.
    const Vec3 worldPos = keepWorld ? Position() : Vec3{};
    const Quat worldRot = keepWorld ? Rotation() : Quat{};
    const Vec3 worldScale = keepWorld ? LossyScale() : Vec3{};
    Scene* targetScene = parent ? parent->_scene : _scene;

    std::unique_ptr<Node> owned;
    if (_parent) owned = _parent->TakeChild(this);
    else if (_scene) owned = _scene->TakeRoot(this);
    if (!owned) return; // a detached node is attached through AddChild/AddRoot

    if (parent) {
        _parent = parent;
        parent->_children.push_back(nullptr);
        parent->_children.back() = owned.release();
    } else if (targetScene) {
        targetScene->_roots.push_back(std::move(owned));
    }
    if (_scene != targetScene) SetSceneRecursive(targetScene);
    if (keepWorld) {
        SetPosition(worldPos);
        SetRotation(worldRot);
        const Vec3 parentScale = parent ? parent->LossyScale() : Vec3{1, 1, 1};
        // World scale 2 under a parent scale of 4 gives local 0.5. With a parent scale near zero
        // the world value is used as it is, avoiding a division by zero.
        auto safeDiv = [](float a, float b) { return std::fabs(b) < 1e-8f ? a : a / b; };
        _localScale = {safeDiv(worldScale.x, parentScale.x), safeDiv(worldScale.y, parentScale.y),
                       safeDiv(worldScale.z, parentScale.z)};
    }
    InvalidateWorld();
    if (_scene && _scene->IsLoaded()) _scene->GetWorld().InjectTree(*this);
    // The new ancestors may have been marked fully injected before this subtree arrived.
    if (!_subtreeInjected && _parent) _parent->MarkInjectionStale();
    RefreshActive();
}

namespace {
const Node* Raw(const Node* n) { return n; }
const Node* Raw(const std::unique_ptr<Node>& n) { return n.get(); }

template <class List> void MoveToEnd(List& list, const Node* node) {
    auto it = std::find_if(list.begin(), list.end(), [&](auto& c) { return Raw(c) == node; });
    // Rotating keeps the order of the others: moving b in a b c d gives a c d b.
    if (it != list.end()) std::rotate(it, it + 1, list.end());
}
template <class List> size_t IndexIn(const List& list, const Node* node) {
    for (size_t i = 0; i < list.size(); ++i)
        if (Raw(list[i]) == node) return i;
    // A node that is not in the list gets 0, the same answer as the first one.
    return 0;
}
} // namespace

void Node::SetAsLastSibling() {
    if (_parent) MoveToEnd(_parent->_children, this);
    else if (_scene) MoveToEnd(_scene->_roots, this);
}

size_t Node::SiblingIndex() const {
    if (_parent) return IndexIn(_parent->_children, this);
    if (_scene) return IndexIn(_scene->_roots, this);
    return 0;
}

// Walks one path segment at a time. Empty segments and "." are skipped, so "/Body//Wheels" equals
// "Body/Wheels" and an empty path returns this node. ".." goes to the parent and fails at a root.
// Among children with the same name the first wins.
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
                if (c->_name == head) { next = c; break; }
        if (!next) return nullptr;
        current = next;
    }
    return const_cast<Node*>(current);
}

// The search starts at the parent, so a node does not count as its own descendant.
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
        // Inject first, then activate, because activation can run hooks that use the dependencies.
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
    // Counts once per stale period, however many setters run before the pose is read again.
    ++_transformVersion;
    _worldDirty = true;
    for (auto& c : _children) c->InvalidateWorld();
}

void Node::SetLocalPosition(const Vec3& p) { _localPosition = p; InvalidateWorld(); }
// Normalized on the way in, because WorldMatrix copies a root's local rotation unchanged as its
// world rotation.
void Node::SetLocalRotation(const Quat& r) { _localRotation = glm::normalize(r); InvalidateWorld(); }
void Node::SetLocalScale(const Vec3& s) { _localScale = s; InvalidateWorld(); }
void Node::SetLocalPose(const Vec3& p, const Quat& r) {
    _localPosition = p;
    _localRotation = glm::normalize(r);
    InvalidateWorld();
}

const Mat4& Node::WorldMatrix() const {
    if (_worldDirty) {
        // Colliders, meshes and effects often sit exactly on their parent.
        if (_parent && _localPosition == Vec3(0.0f) && _localRotation == Quat(1, 0, 0, 0) && _localScale == Vec3(1.0f)) {
            // This call also refreshes the parent's cached rotation and scale, so it must come
            // before the two reads below.
            _world = _parent->WorldMatrix();
            _worldRotation = _parent->_worldRotation;
            _worldScale = _parent->_worldScale;
            _worldDirty = false;
            return _world;
        }
        const Mat4 local = math::Trs(_localPosition, _localRotation, _localScale);
        if (_parent) {
            _world = _parent->WorldMatrix() * local;
            _worldRotation = glm::normalize(_parent->_worldRotation * _localRotation);
            // Multiplied per axis, so under a rotated parent with non-uniform scale it only
            // approximates the matrix.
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
        // Solves for the local position that the parent's matrix maps onto p. The comparison saves
        // inverting an identity matrix.
        _localPosition = parentWorld == kIdentityFrame ? p : Vec3(glm::inverse(parentWorld) * Vec4(p, 1.0f));
    } else {
        _localPosition = p;
    }
    InvalidateWorld();
}

void Node::SetRotation(const Quat& r) {
    // The parent's rotation times this local one gives r back.
    _localRotation = _parent ? glm::normalize(glm::inverse(_parent->Rotation()) * r) : glm::normalize(r);
    InvalidateWorld();
}

void Node::SetPose(const Vec3& p, const Quat& r) {
    // Both calls solve against the parent alone, so neither disturbs what the other has set.
    SetRotation(r);
    SetPosition(p);
}

void Node::LookAt(const Vec3& target, const Vec3& up) {
    const Vec3 dir = target - Position();
    // The length is squared, so a target closer than about 1e-6 units gives no usable direction
    // and the rotation stays.
    if (glm::dot(dir, dir) < 1e-12f) return;
    SetRotation(math::LookRotation(dir, up));
}

// With w = 1 the translation applies, as a point needs; TransformVector passes 0 and so gets
// rotation and scale only.
Vec3 Node::TransformPoint(const Vec3& local) const { return Vec3(WorldMatrix() * Vec4(local, 1.0f)); }
Vec3 Node::InverseTransformPoint(const Vec3& world) const {
    return Vec3(glm::inverse(WorldMatrix()) * Vec4(world, 1.0f));
}
Vec3 Node::TransformVector(const Vec3& local) const { return Vec3(WorldMatrix() * Vec4(local, 0.0f)); }

} // namespace engine
