#pragma once
// Bullet side of PhysicsWorld. Private to engine/physics: only its .cpp files
// include this header.
//
// Layout in Bullet:
//  - every registered collider owns one collision object (its "proxy") placed
//    at the collider's world pose. Proxies answer raycasts, overlaps and
//    trigger tests; proxies of static solid colliders are also the level
//    geometry dynamic bodies collide with.
//  - every registered Rigidbody owns a btRigidBody whose compound shape holds
//    its solid colliders. Bodies take part in contact dynamics only.
//  - trigger contacts are found after the step by testing each trigger proxy
//    against the proxies around it, so sleeping bodies and teleported nodes
//    are seen at their current poses. No ghost objects are used.
#include <btBulletDynamicsCommon.h>
#include <BulletCollision/CollisionDispatch/btSphereBoxCollisionAlgorithm.h>

#include <array>
#include <bit>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Math.h"
#include "engine/physics/BulletMemory.h"
#include "engine/physics/Collider.h"
#include "engine/physics/LayerCollisionMatrix.h"
#include "engine/physics/PhysicsTypes.h"

namespace engine {

class Collider;
class Rigidbody;
class Node;
class PhysicsWorld;
struct BodyRecord;

// Up to this many bodies, whatever concerns the bodies near a static proxy
// (waking them, pairing them, a static trigger's contacts) asks each body
// instead of walking the broadphase tree, which is mostly static proxies; and
// finding a collider's body compares nodes before casting components.
constexpr size_t kWakeByListBodies = 64;
// Up to this many proxies moved since the last trigger pass, a trigger that
// did not move tests those instead of walking the broadphase trees.
constexpr size_t kRestingTestLimit = 256;
// How far a broadphase leaf may reach beyond its object's bounds (Bullet's
// margin on moved leaves, on both sides).
inline const btVector3 kLeafSlack(0.1f, 0.1f, 0.1f);
// How far a leaf of the trigger pass's layer trees reaches beyond its proxy's
// bounds (on every side), as Bullet's broadphase does on moved leaves.
constexpr float kLayerTreeMargin = 0.05f;

// First member of every object's user pointer target, so filters can tell them apart.
// A parked record's proxy stays in the broadphase while its collider is off:
// every filter and query passes over anything but Collider and Body.
enum class EProxyKind : int32_t { Collider = 0, Body = 1, Query = 2, Parked = 3 };
struct ProxyTag {
    EProxyKind kind;
};

struct ColliderRecord : ProxyTag {
    ColliderRecord() : ProxyTag{EProxyKind::Collider} {}
    Collider* collider = nullptr;
    uint64_t id = 0; // registration order; orders trigger pairs and query results
    BodyRecord* body = nullptr;
    const LayerCollisionMatrix* matrix = nullptr; // for the compound child filter
    std::unique_ptr<btCollisionShape> shape;
    EColliderShape shapeKind = EColliderShape::Box; // what `shape` was built for
    btCollisionObject proxy;
    Vec3 dims{0, 0, 0};         // shape parameters at world scale (see BuildShape)
    btTransform childLocal;     // pose in the body's frame while part of a compound
    uint32_t transformVersion = 0;
    int layer = 0;
    bool isTrigger = false;
    bool shapeDirty = true;
    bool inCompound = false;
    int32_t pendingIndex = -1; // in PhysicsBackend::pendingProxies: goes into the broadphase at the next sync or query
    uint64_t movedFor = 0;     // the trigger pass before which its proxy last moved, changed or joined
    uint64_t movedId = 0;      // the id it had then: a record handed on since counts as not yet moved
    int32_t listIndex[2] = {-1, -1}; // slots in the registered and trigger RecordLists
    btDbvtNode* layerLeaf = nullptr; // in PhysicsBackend::layerTrees[leafLayer] while its proxy is in the broadphase
    int leafLayer = 0;

    bool IsStaticSolid() const { return !isTrigger && body == nullptr; }
};

// Bullet reads a kinematic body's target pose from its motion state at the start
// of each step and derives the body's velocity from the move.
struct KinematicTarget : btMotionState {
    btTransform pose = btTransform::getIdentity();
    void getWorldTransform(btTransform& t) const override { t = pose; }
    void setWorldTransform(const btTransform&) override {}
};

struct BodyRecord : ProxyTag {
    BodyRecord() : ProxyTag{EProxyKind::Body} {}
    Rigidbody* rb = nullptr;
    uint64_t id = 0;
    KinematicTarget target;
    btCompoundShape compound{true, 4};
    btEmptyShape empty;
    std::unique_ptr<btRigidBody> body;
    std::vector<ColliderRecord*> colliders; // attached, in id order
    LayerMask layerBits = 0;                // layers of its solid colliders
    int solidCount = 0;
    // Its one solid collider sits uncentred on the body's node or on a child
    // (of a child...) placed at the node without a turn: Bullet is
    // handed that collider's shape itself instead of a compound of one, and
    // spares the compound's pass over its children in every contact (a
    // dropped item lying on the ground). The compound is still built, for
    // the inertia.
    ColliderRecord* directChild = nullptr;
    uint32_t seenVersion = 0;               // node version after our last write
    btTransform written = btTransform::getIdentity();
    bool kinematic = false;
    bool inWorld = false;
    float restTime = 0; // seconds lying still, for a body with a sleep delay of its own

    bool Dynamic() const { return !kinematic; }
};

struct TriggerPair {
    ColliderRecord* a; // lower id
    ColliderRecord* b;
    bool entered = false;
    bool operator<(const TriggerPair& o) const { return a->id != o.a->id ? a->id < o.a->id : b->id < o.b->id; }
};

// Collider records in registration (id) order. Pooled objects register and
// drop colliders by the hundred between two steps, so a removal leaves a hole
// (at the slot the record keeps) instead of shifting the list; holes are
// packed away once they are many, and before every walk that wants the list
// whole. Lookups by id binary-search the ids, holes included.
class RecordList {
public:
    // `which`: the record's listIndex slot this list keeps.
    explicit RecordList(int which) : _which(which) {}
    void Add(ColliderRecord* rec) {
        rec->listIndex[_which] = int32_t(_items.size());
        _items.push_back(rec);
        _ids.push_back(rec->id);
    }
    void Remove(ColliderRecord* rec);
    ColliderRecord* Find(uint64_t id) const;
    // Drops the holes; call only while nobody walks the list.
    void Compact();
    size_t Count() const { return _items.size() - _holes; }
    // With holes: entries may be null.
    const std::vector<ColliderRecord*>& Items() const { return _items; }

private:
    std::vector<ColliderRecord*> _items; // null where a record was removed
    std::vector<uint64_t> _ids;          // ids of _items, holes included: sorted
    size_t _holes = 0;
    int _which;
};

// Decides which broadphase pairs reach contact dynamics (never trigger tests).
struct DynamicsPairFilter : btOverlapFilterCallback {
    const LayerCollisionMatrix* matrix = nullptr;
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override;
};

// Bullet's world, but a body asleep is not predicted: Bullet damps the
// velocities of every dynamic body and predicts its next pose each step,
// asleep or not, yet a sleeping body's velocities are zeroed at the end of
// every step and its predicted pose is only read once it is awake, and
// predicted again by then. Islands keep hundreds of coins asleep on the ground.
struct DynamicsWorld : btDiscreteDynamicsWorld {
    using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;

protected:
    void predictUnconstraintMotion(btScalar dt) override {
        for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
            btRigidBody* body = m_nonStaticRigidBodies[i];
            if (body->isStaticOrKinematicObject() || !body->isActive()) continue;
            body->applyDamping(dt);
            body->predictIntegratedTransform(dt, body->getInterpolationWorldTransform());
        }
    }
};

struct PhysicsBackend {
    explicit PhysicsBackend(PhysicsWorld& owner);
    ~PhysicsBackend();

    // First member: Bullet's allocator is set before any Bullet object below allocates.
    struct MemoryInstalled {
        MemoryInstalled() { bullet_memory::Install(); }
    } memoryInstalled;

    PhysicsWorld& owner;

    btDefaultCollisionConfiguration config;
    // Sphere against box in closed form (a dropped item on the ground):
    // the same rounded box and contact as the general convex test Bullet
    // picks by default, found without its iterations.
    btSphereBoxCollisionAlgorithm::CreateFunc sphereBox;
    btSphereBoxCollisionAlgorithm::CreateFunc boxSphere;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    DynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
    DynamicsPairFilter filter;
    LayerCollisionMatrix matrix;
    btVector3 gravity{0, -9.81f, 0};

    // Every collider record made by this world, registered or spare.
    std::vector<std::unique_ptr<ColliderRecord>> records;
    RecordList colliders{0};                                 // registered
    RecordList triggers{1};                                  // registered triggers
    std::vector<std::unique_ptr<BodyRecord>> bodies;         // id order
    // Records of unregistered colliders, kept with their Bullet object and shape:
    // pooled objects switch colliders on and off all the time, and a record
    // taken from here costs no allocation and usually keeps its shape.
    std::vector<ColliderRecord*> spareRecords;
    std::vector<ColliderRecord*> pendingProxies; // registered, not yet in the broadphase
    // Records of removed bodies with their Bullet body, for the next body to
    // register: pooled objects switch their bodies on and off by the dozen.
    std::vector<std::unique_ptr<BodyRecord>> spareBodies;
    // Scratch of the registration calls, taken by swapping (handlers may register in between).
    std::vector<Collider*> collidersScratch;
    std::vector<ColliderRecord*> attachedScratch;
    struct EndedContact {
        uint64_t id;
        ColliderRecord* rec;
    };
    std::vector<EndedContact> endedScratch;
    uint64_t nextId = 1;
    int addedSinceOptimize = 0; // proxies added since the broadphase trees were rebuilt

    // Trigger contacts of the last step, sorted; and scratch for the next.
    std::vector<TriggerPair> pairs;
    std::vector<TriggerPair> found;
    struct PendingExit {
        ColliderRecord* a;
        ColliderRecord* b;
        bool done;
    };
    std::vector<PendingExit> pendingExits; // only while delivering
    // Scratch kept between steps so a warm step does not allocate. Taken by
    // swapping, so a handler that steps the world again gets its own.
    std::vector<TriggerPair> mergedScratch;
    std::vector<std::pair<uint64_t, uint64_t>> keysScratch;
    uint64_t pairRemovals = 0;             // bumped when a pair disappears outside the step
    // Trigger passes so far. A contact depends only on the two proxies (pose,
    // shape, layer, body): one between two proxies that did not move since the
    // last pass holds as it was, and a trigger that did not move can only
    // meet or leave a proxy that did. So a resting trigger tests the moved
    // proxies instead of walking the broadphase trees.
    uint64_t triggerPasses = 0;
    struct MovedProxy {
        ColliderRecord* rec;
        uint64_t id; // a record handed to another collider since has another id
    };
    std::vector<MovedProxy> movedProxies; // since the last trigger pass
    std::vector<ColliderRecord*> movedNow; // scratch of the pass
    bool retestAllTriggers = false;       // the layer matrix changed: no contact is known to hold
    // The registered colliders' proxies again, one tree per layer, for the
    // trigger pass alone: a moving trigger walks only the trees of the layers
    // it meets (a bot's feeler passes over all the ground, the figures and
    // the other bots without a look). Leaves hold the proxies' broadphase
    // bounds, widened by a small margin so a proxy creeping along does not
    // touch its tree every step. Bullet's broadphase keeps answering
    // everything else (pairs for contact dynamics, queries).
    std::array<btDbvt, 32> layerTrees;
    LayerMask filledLayerTrees = 0; // layers whose tree has a leaf
    std::vector<const btDbvtNode*> walkStack; // of the trigger pass
    void PlaceInLayerTree(ColliderRecord& rec);
    // Calls `visit` with the record of every leaf of the trees of `layers`
    // that `accept` takes (given the leaf's volume).
    template <class Accept, class Visit>
    void WalkLayerTrees(std::vector<const btDbvtNode*>& stack, LayerMask layers, Accept&& accept, Visit&& visit) {
        layers &= filledLayerTrees;
        while (layers) {
            const int layer = std::countr_zero(layers);
            layers &= layers - 1;
            stack.clear();
            stack.push_back(layerTrees[size_t(layer)].m_root);
            while (!stack.empty()) {
                const btDbvtNode* node = stack.back();
                stack.pop_back();
                if (!accept(node->volume)) continue;
                if (node->isinternal()) {
                    stack.push_back(node->childs[0]);
                    stack.push_back(node->childs[1]);
                    continue;
                }
                visit(static_cast<ColliderRecord*>(node->data));
            }
        }
    }
    void TakeFromLayerTree(ColliderRecord& rec);
    // The proxy moved, changed or joined since the last trigger pass.
    void MarkMoved(ColliderRecord& rec) {
        if (rec.movedFor == triggerPasses + 1 && rec.movedId == rec.id) return;
        rec.movedFor = triggerPasses + 1;
        rec.movedId = rec.id;
        movedProxies.push_back({&rec, rec.id});
    }

    // ---- Registration (PhysicsBackend.cpp) ----
    void AddCollider(Collider& c);
    // `deliverExits` is false when the collider is being deleted and cannot be handed out.
    void RemoveCollider(Collider& c, bool deliverExits = true);
    // A static collider (no body) switched off keeps its record and Bullet
    // object, parked in the broadphase: switched on again it only moves its
    // leaf, where a new one would be made and inserted. Parked only when the
    // world has few bodies (they are paired by hand) and the collider has no
    // trigger contacts (no handler runs while it is put away).
    bool Unpark(Collider& c);
    void ParkProxy(ColliderRecord& rec);
    void ReleaseParked(Collider& c);
    bool HasTriggerContacts(const ColliderRecord& rec) const;
    void ColliderChanged(Collider& c);
    void AddBody(Rigidbody& rb);
    void RemoveBody(Rigidbody& rb);
    void BodyChanged(Rigidbody& rb);
    BodyRecord* FindBodyFor(const Collider& c, const BodyRecord* excluding) const;
    // Moves a collider to another body (or none); rebuilds the bodies involved.
    void Attach(ColliderRecord& rec, BodyRecord* body, bool rebuildNew);
    void AddProxy(ColliderRecord& rec);
    // Puts the colliders registered since the last sync into the broadphase,
    // where they stand now. A pooled object switches on where it was parked and
    // is moved into place right after: inserting it then would walk the tree
    // twice. Steps and queries call this first.
    void InsertPendingProxies();
    void DropPendingProxy(ColliderRecord& rec);
    // Offers a just-inserted proxy to every body it touches, as the broadphase's
    // tree walk would.
    void PairWithBodies(btCollisionObject& proxy);
    void RemoveProxy(ColliderRecord& rec);
    // Refits a moved proxy's leaf; a static solid is offered to the bodies it now touches.
    void UpdateProxyBounds(ColliderRecord& rec);
    void RebuildBody(BodyRecord& body);
    void ApplyBodyProperties(BodyRecord& body);
    // The world's pull on the body, or none (kinematic, or gravity switched off).
    void ApplyGravity(BodyRecord& body);
    void ReaddAllBodies();
    void WakeAround(const btVector3& aabbMin, const btVector3& aabbMax);
    void WakeAround(const btCollisionObject& object);
    ColliderRecord* FindRecord(uint64_t id) const;
    // A cleared record for a newly registered collider (spare or new).
    ColliderRecord& TakeRecord();

    // ---- Stepping (PhysicsStep.cpp) ----
    void Step(float dt);
    void SyncAll();
    void SyncBodyFromNode(BodyRecord& body);
    // Returns true when the proxy moved or changed.
    bool SyncCollider(ColliderRecord& rec, bool force);
    void WriteBack(BodyRecord& body);
    // Hurries a body with a sleep delay of its own to sleep once it lay still that long.
    void KeepSleepDelay(BodyRecord& body, float dt);

    // ---- Triggers (PhysicsTriggers.cpp) ----
    void FindTriggerContacts();
    void DeliverTriggerEvents();
    // Ends every contact of `rec` (already out of the simulation) with exits.
    void EndContactsOf(ColliderRecord& rec, BodyRecord* body, bool deliver);
    void EndContactsOf(ColliderRecord& rec, BodyRecord* body, bool deliver, std::vector<EndedContact>& ended);

    // ---- Overlap tests (PhysicsOverlap.cpp) ----
    // Whether object `a` (a proxy or a query shape) overlaps the proxy of `b`.
    bool Overlaps(btCollisionObject& a, EColliderShape shapeA, const Vec3& dimsA, const ColliderRecord& b);

    // ---- Queries (PhysicsQueries.cpp) ----
    float RayReach(const btVector3& from) const;
};

// ---- Conversions (PhysicsShapes.cpp) ----
inline btVector3 ToBt(const Vec3& v) { return {v.x, v.y, v.z}; }
inline Vec3 FromBt(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
inline btQuaternion ToBt(const Quat& q) { return {q.x, q.y, q.z, q.w}; }
inline Quat FromBt(const btQuaternion& q) { return Quat{q.w(), q.x(), q.y(), q.z()}; }

// Whether a body may collide as `rec`'s own shape: `rec` uncentred, on the
// body's node or below it with nothing between offset or turned.
bool IsDirectChild(const ColliderRecord& rec, const BodyRecord& body);
// Shape parameters at world scale for a collider on `node`; false when unchanged.
Vec3 ShapeDims(const Collider& c, const Vec3& lossyScale);
std::unique_ptr<btCollisionShape> BuildShape(const Collider& c, const Vec3& dims);
// The collider's world pose (centre applied, no scale).
btTransform ColliderWorldPose(const Collider& c);
btTransform NodePose(const Node& n);

} // namespace engine
