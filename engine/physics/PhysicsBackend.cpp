// Registration of colliders and bodies with Bullet.
#include "engine/physics/PhysicsBackend.h"

#include <BulletCollision/CollisionDispatch/btCompoundCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btCompoundCompoundCollisionAlgorithm.h>

#include <algorithm>
#include <cmath>

#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Node.h"

namespace engine {

namespace {

// Explicit groups on every object: Bullet's defaults would put static and
// kinematic objects in a group that never pairs with itself. The pair filter
// below makes the real decision.
constexpr int kGroup = btBroadphaseProxy::DefaultFilter;
constexpr int kMask = btBroadphaseProxy::AllFilter;

const ProxyTag* TagOf(const btCollisionObject* o) { return static_cast<const ProxyTag*>(o->getUserPointer()); }

// Per-child layer test inside compounds: a body's colliders may sit on different layers.
bool ChildShapesMayCollide(const btCollisionShape* a, const btCollisionShape* b) {
    auto* ra = static_cast<const ColliderRecord*>(a->getUserPointer());
    auto* rb = static_cast<const ColliderRecord*>(b->getUserPointer());
    if (!ra || !rb) return true;
    return ra->matrix->Collides(ra->layer, rb->layer);
}

// Editor-style drag (a rate per second) as Bullet's per-second damping fraction.
float ToDamping(float drag) {
    const float dt = Time::kFixedStep;
    const float perStep = 1.0f / (1.0f + drag * dt);
    return std::clamp(1.0f - std::pow(perStep, 1.0f / dt), 0.0f, 1.0f);
}

btVector3 Factors(ERigidbodyConstraints c, ERigidbodyConstraints x, ERigidbodyConstraints y, ERigidbodyConstraints z) {
    return {HasAny(c, x) ? 0.0f : 1.0f, HasAny(c, y) ? 0.0f : 1.0f, HasAny(c, z) ? 0.0f : 1.0f};
}

struct WakeCallback : btBroadphaseAabbCallback {
    bool process(const btBroadphaseProxy* proxy) override {
        auto* obj = static_cast<btCollisionObject*>(proxy->m_clientObject);
        const ProxyTag* tag = TagOf(obj);
        if (tag && tag->kind == EProxyKind::Body && !obj->isStaticOrKinematicObject()) obj->activate(true);
        return true;
    }
};

} // namespace

bool DynamicsPairFilter::needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const {
    const ProxyTag* t0 = TagOf(static_cast<btCollisionObject*>(p0->m_clientObject));
    const ProxyTag* t1 = TagOf(static_cast<btCollisionObject*>(p1->m_clientObject));
    if (!t0 || !t1) return false;
    const bool body0 = t0->kind == EProxyKind::Body, body1 = t1->kind == EProxyKind::Body;
    if (body0 && body1) {
        auto* a = static_cast<const BodyRecord*>(t0);
        auto* b = static_cast<const BodyRecord*>(t1);
        if (!a->Dynamic() && !b->Dynamic()) return false;
        if (a->solidCount == 0 || b->solidCount == 0) return false;
        return matrix->AnyCollide(a->layerBits, b->layerBits);
    }
    if (body0 == body1) return false; // two proxies: static geometry never meets itself
    auto* body = static_cast<const BodyRecord*>(body0 ? t0 : t1);
    const ProxyTag* other = body0 ? t1 : t0;
    if (other->kind != EProxyKind::Collider) return false;
    auto* rec = static_cast<const ColliderRecord*>(other);
    if (!rec->IsStaticSolid() || !body->Dynamic() || body->solidCount == 0) return false;
    return matrix->AnyCollide(body->layerBits, LayerBit(rec->layer));
}

PhysicsBackend::PhysicsBackend(PhysicsWorld& owner_) : owner(owner_) {
    boxSphere.m_swapped = true;
    dispatcher.registerCollisionCreateFunc(SPHERE_SHAPE_PROXYTYPE, BOX_SHAPE_PROXYTYPE, &sphereBox);
    dispatcher.registerCollisionCreateFunc(BOX_SHAPE_PROXYTYPE, SPHERE_SHAPE_PROXYTYPE, &boxSphere);
    filter.matrix = &matrix;
    world.getPairCache()->setOverlapFilterCallback(&filter);
    world.setGravity(gravity);
    // Proxies are refreshed by the sync when their node moves; only bodies need Bullet's pass.
    world.setForceUpdateAllAabbs(false);
    gCompoundChildShapePairCallback = &ChildShapesMayCollide;
    gCompoundCompoundChildShapePairCallback = &ChildShapesMayCollide;
}

PhysicsBackend::~PhysicsBackend() {
    for (auto& b : bodies) {
        if (b->inWorld) world.removeRigidBody(b->body.get());
        b->rb->_physics = nullptr;
        b->rb->_record = nullptr;
    }
    for (ColliderRecord* c : colliders.Items()) {
        if (!c) continue;
        if (c->proxy.getBroadphaseHandle()) world.removeCollisionObject(&c->proxy);
        c->collider->_physics = nullptr;
        c->collider->_record = nullptr;
    }
    for (auto& rec : records) {
        if (rec->kind != EProxyKind::Parked) continue;
        if (rec->proxy.getBroadphaseHandle()) world.removeCollisionObject(&rec->proxy);
        rec->collider->_parkedIn = nullptr;
        rec->collider->_parked = nullptr;
    }
}

void RecordList::Remove(ColliderRecord* rec) {
    const int32_t at = rec->listIndex[_which];
    if (at < 0 || size_t(at) >= _items.size() || _items[size_t(at)] != rec) return;
    _items[size_t(at)] = nullptr;
    rec->listIndex[_which] = -1;
    ++_holes;
    if (_holes > 64 && _holes * 2 > _items.size()) Compact();
}

ColliderRecord* RecordList::Find(uint64_t id) const {
    auto it = std::lower_bound(_ids.begin(), _ids.end(), id);
    return it != _ids.end() && *it == id ? _items[size_t(it - _ids.begin())] : nullptr;
}

void RecordList::Compact() {
    if (_holes == 0) return;
    size_t out = 0;
    for (size_t i = 0; i < _items.size(); ++i) {
        if (!_items[i]) continue;
        _items[out] = _items[i];
        _items[out]->listIndex[_which] = int32_t(out);
        _ids[out] = _ids[i];
        ++out;
    }
    _items.resize(out);
    _ids.resize(out);
    _holes = 0;
}

ColliderRecord* PhysicsBackend::FindRecord(uint64_t id) const { return colliders.Find(id); }

BodyRecord* PhysicsBackend::FindBodyFor(const Collider& c, const BodyRecord* excluding) const {
    const bool fewBodies = bodies.size() <= kWakeByListBodies;
    for (const Node* n = &c.GetNode(); n; n = n->Parent()) {
        // With a handful of bodies, a pointer check tells whether this node
        // carries one of ours before any component is cast.
        if (fewBodies) {
            bool ours = false;
            for (auto& b : bodies)
                if (b.get() != excluding && &b->rb->GetNode() == n) {
                    ours = true;
                    break;
                }
            if (!ours) continue;
        }
        for (auto& comp : n->Components())
            if (auto* rb = dynamic_cast<Rigidbody*>(comp.get()))
                if (rb->_record && rb->_record != excluding && rb->_physics == &owner) return rb->_record;
    }
    return nullptr;
}

void PhysicsBackend::WakeAround(const btVector3& aabbMin, const btVector3& aabbMax) {
    const btVector3 pad(0.1f, 0.1f, 0.1f);
    // Islands have thousands of static proxies and a handful of bodies: asking
    // the bodies is far cheaper than walking the tree for every platform that
    // switches on or off. The tree's leaves of moved bodies carry a margin, so
    // the direct test is as generous.
    if (bodies.size() <= kWakeByListBodies) {
        const btVector3 lo = aabbMin - pad - kLeafSlack, hi = aabbMax + pad + kLeafSlack;
        for (auto& b : bodies) {
            if (!b->inWorld || b->body->isStaticOrKinematicObject()) continue;
            const btBroadphaseProxy* h = b->body->getBroadphaseHandle();
            if (h && TestAabbAgainstAabb2(lo, hi, h->m_aabbMin, h->m_aabbMax)) b->body->activate(true);
        }
        return;
    }
    WakeCallback cb;
    broadphase.aabbTest(aabbMin - pad, aabbMax + pad, cb);
}

void PhysicsBackend::WakeAround(const btCollisionObject& object) {
    if (!object.getBroadphaseHandle()) return;
    WakeAround(object.getBroadphaseHandle()->m_aabbMin, object.getBroadphaseHandle()->m_aabbMax);
}

namespace {
int ProxyFlags(const ColliderRecord& rec) {
    int flags = btCollisionObject::CF_STATIC_OBJECT;
    if (!rec.IsStaticSolid()) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    return flags;
}
} // namespace

void PhysicsBackend::AddProxy(ColliderRecord& rec) {
    if (rec.proxy.getBroadphaseHandle()) return;
    rec.proxy.setCollisionFlags(ProxyFlags(rec));
    // Asleep as far as Bullet is concerned: the sync refreshes the bounds when the node moves.
    rec.proxy.forceActivationState(ISLAND_SLEEPING);
    // A proxy only ever pairs with bodies (the filter turns down proxy with
    // proxy), and islands have thousands of proxies but a handful of bodies:
    // rather than letting the broadphase walk both of its trees for every
    // platform that switches on, insert without the walk and offer the new
    // leaf to each body, with the test the walk would have made.
    const bool byList = bodies.size() <= kWakeByListBodies;
    const bool wasDeferred = broadphase.m_deferedcollide;
    if (byList) broadphase.m_deferedcollide = true;
    world.addCollisionObject(&rec.proxy, kGroup, kMask);
    broadphase.m_deferedcollide = wasDeferred;
    PlaceInLayerTree(rec);
    if (byList && !wasDeferred) PairWithBodies(rec.proxy);
    ++addedSinceOptimize;
    if (rec.IsStaticSolid()) WakeAround(rec.proxy);
    MarkMoved(rec);
}

void PhysicsBackend::InsertPendingProxies() {
    if (pendingProxies.empty()) return;
    // Handlers never run in here, so the list cannot change under the walk.
    for (ColliderRecord* rec : pendingProxies) {
        rec->pendingIndex = -1;
        SyncCollider(*rec, false);
        if (!rec->proxy.getBroadphaseHandle()) {
            AddProxy(*rec);
            continue;
        }
        // Back from the parking: already moved into place by the sync, and
        // now offered to the bodies around it as a new proxy would be.
        if (rec->IsStaticSolid()) {
            PairWithBodies(rec->proxy);
            WakeAround(rec->proxy);
        }
    }
    pendingProxies.clear();
}

void PhysicsBackend::UpdateProxyBounds(ColliderRecord& rec) {
    // Only a static solid proxy ever pairs (with bodies, see DynamicsPairFilter):
    // the broadphase's walk of both trees is spared for every other one, and a
    // static solid is paired by hand while the bodies are few.
    const bool pairs = rec.IsStaticSolid();
    const bool byList = bodies.size() <= kWakeByListBodies;
    const bool wasDeferred = broadphase.m_deferedcollide;
    if (!pairs || byList) broadphase.m_deferedcollide = true;
    world.updateSingleAabb(&rec.proxy);
    broadphase.m_deferedcollide = wasDeferred;
    PlaceInLayerTree(rec);
    if (pairs && byList && !wasDeferred) PairWithBodies(rec.proxy);
}

void PhysicsBackend::PlaceInLayerTree(ColliderRecord& rec) {
    const btBroadphaseProxy* handle = rec.proxy.getBroadphaseHandle();
    if (!handle || rec.kind != EProxyKind::Collider) return;
    btDbvtVolume volume = btDbvtVolume::FromMM(handle->m_aabbMin, handle->m_aabbMax);
    if (rec.layerLeaf && rec.leafLayer != rec.layer) TakeFromLayerTree(rec);
    if (rec.layerLeaf) {
        layerTrees[size_t(rec.leafLayer)].update(rec.layerLeaf, volume, kLayerTreeMargin);
        return;
    }
    if (rec.layer < 0 || rec.layer > 31) return; // meets nothing
    volume.Expand(btVector3(kLayerTreeMargin, kLayerTreeMargin, kLayerTreeMargin));
    rec.leafLayer = rec.layer;
    rec.layerLeaf = layerTrees[size_t(rec.layer)].insert(volume, &rec);
    filledLayerTrees |= LayerBit(rec.layer);
}

void PhysicsBackend::TakeFromLayerTree(ColliderRecord& rec) {
    if (!rec.layerLeaf) return;
    btDbvt& tree = layerTrees[size_t(rec.leafLayer)];
    tree.remove(rec.layerLeaf);
    rec.layerLeaf = nullptr;
    if (!tree.m_root) filledLayerTrees &= ~LayerBit(rec.leafLayer);
}

bool PhysicsBackend::HasTriggerContacts(const ColliderRecord& rec) const {
    for (const TriggerPair& p : pairs)
        if (p.a == &rec || p.b == &rec) return true;
    for (const PendingExit& e : pendingExits)
        if (e.a == &rec || e.b == &rec) return true;
    return false;
}

void PhysicsBackend::ParkProxy(ColliderRecord& rec) {
    // Bodies resting on removed ground must fall, even when asleep.
    if (rec.IsStaticSolid()) WakeAround(rec.proxy);
    TakeFromLayerTree(rec);
    rec.kind = EProxyKind::Parked;
    broadphase.getOverlappingPairCache()->removeOverlappingPairsContainingProxy(rec.proxy.getBroadphaseHandle(),
                                                                                &dispatcher);
}

bool PhysicsBackend::Unpark(Collider& c) {
    ColliderRecord* rec = c._parked;
    if (!rec) return false;
    if (c._parkedIn != &owner) {
        c._parkedIn->ReleaseParked(c);
        return false;
    }
    // Under a body now, or too many bodies to pair by hand: join afresh.
    if (bodies.size() > kWakeByListBodies || FindBodyFor(c, nullptr)) {
        ReleaseParked(c);
        return false;
    }
    c._parked = nullptr;
    c._parkedIn = nullptr;
    rec->kind = EProxyKind::Collider;
    rec->id = nextId++;
    rec->isTrigger = c.IsTrigger();
    rec->layer = c.GetNode().Layer();
    rec->shapeDirty = true; // shape, pose and layer are read at the next sync
    rec->proxy.setCollisionFlags(ProxyFlags(*rec));
    c._record = rec;
    c._physics = &owner;
    colliders.Add(rec);
    if (rec->isTrigger) triggers.Add(rec);
    rec->pendingIndex = int32_t(pendingProxies.size());
    pendingProxies.push_back(rec);
    return true;
}

void PhysicsBackend::ReleaseParked(Collider& c) {
    ColliderRecord* rec = c._parked;
    c._parked = nullptr;
    c._parkedIn = nullptr;
    if (!rec) return;
    if (rec->proxy.getBroadphaseHandle()) world.removeCollisionObject(&rec->proxy);
    rec->kind = EProxyKind::Collider;
    rec->collider = nullptr;
    spareRecords.push_back(rec);
}

void PhysicsBackend::DropPendingProxy(ColliderRecord& rec) {
    if (rec.pendingIndex < 0) return;
    ColliderRecord* last = pendingProxies.back();
    pendingProxies[size_t(rec.pendingIndex)] = last;
    last->pendingIndex = rec.pendingIndex;
    pendingProxies.pop_back();
    rec.pendingIndex = -1;
}

void PhysicsBackend::PairWithBodies(btCollisionObject& object) {
    auto* proxy = static_cast<btDbvtProxy*>(object.getBroadphaseHandle());
    if (!proxy || !proxy->leaf) return;
    btOverlappingPairCache* cache = broadphase.getOverlappingPairCache();
    for (auto& b : bodies) {
        if (!b->inWorld) continue;
        auto* other = static_cast<btDbvtProxy*>(b->body->getBroadphaseHandle());
        if (!other || !other->leaf || !Intersect(other->leaf->volume, proxy->leaf->volume)) continue;
        // The broadphase's own order: lower address first.
        btBroadphaseProxy* pa = proxy;
        btBroadphaseProxy* pb = other;
        if (pa > pb) std::swap(pa, pb);
        cache->addOverlappingPair(pa, pb);
        ++broadphase.m_newpairs;
    }
}

void PhysicsBackend::RemoveProxy(ColliderRecord& rec) {
    if (!rec.proxy.getBroadphaseHandle()) return;
    // Bodies resting on removed ground must fall, even when asleep.
    if (rec.IsStaticSolid()) WakeAround(rec.proxy);
    TakeFromLayerTree(rec);
    world.removeCollisionObject(&rec.proxy);
}

ColliderRecord& PhysicsBackend::TakeRecord() {
    if (spareRecords.empty()) {
        records.push_back(std::make_unique<ColliderRecord>());
        ColliderRecord& rec = *records.back();
        rec.proxy.setUserPointer(static_cast<ProxyTag*>(&rec));
        return rec;
    }
    ColliderRecord* rec = spareRecords.back();
    spareRecords.pop_back();
    rec->kind = EProxyKind::Collider;
    // Back to a fresh record's state; the shape and its dimensions stay, so the
    // sync keeps the shape when the new collider has the same kind and size.
    rec->collider = nullptr;
    rec->id = 0;
    rec->body = nullptr;
    rec->childLocal = btTransform::getIdentity();
    rec->transformVersion = 0;
    rec->layer = 0;
    rec->isTrigger = false;
    rec->shapeDirty = true;
    rec->inCompound = false;
    rec->pendingIndex = -1;
    btCollisionObject& p = rec->proxy;
    p.setWorldTransform(btTransform::getIdentity());
    p.setInterpolationWorldTransform(btTransform::getIdentity());
    p.setInterpolationLinearVelocity(btVector3(0, 0, 0));
    p.setInterpolationAngularVelocity(btVector3(0, 0, 0));
    p.setIslandTag(-1);
    p.setCompanionId(-1);
    p.setHitFraction(1);
    return *rec;
}

void PhysicsBackend::AddCollider(Collider& c) {
    if (c._record) return;
    if (Unpark(c)) return;
    ColliderRecord& rec = TakeRecord();
    rec.collider = &c;
    rec.id = nextId++;
    rec.matrix = &matrix;
    rec.isTrigger = c.IsTrigger();
    rec.layer = c.GetNode().Layer();
    c._record = &rec;
    c._physics = &owner;
    colliders.Add(&rec);
    if (rec.isTrigger) triggers.Add(&rec);

    rec.body = FindBodyFor(c, nullptr);
    if (rec.body) {
        SyncCollider(rec, true);
        AddProxy(rec);
    } else {
        // Shape and pose are taken at the insert (the record is shape-dirty
        // until then): a pooled object is switched on where the pool keeps it
        // and only then moved into place, so reading them now would be wasted.
        rec.pendingIndex = int32_t(pendingProxies.size());
        pendingProxies.push_back(&rec);
    }
    if (rec.body) {
        auto& list = rec.body->colliders;
        list.insert(std::upper_bound(list.begin(), list.end(), &rec,
                                     [](auto* a, auto* b) { return a->id < b->id; }),
                    &rec);
        if (!rec.isTrigger) RebuildBody(*rec.body);
    }
}

void PhysicsBackend::RemoveCollider(Collider& c, bool deliverExits) {
    ColliderRecord* rec = c._record;
    if (!rec) return;
    c._record = nullptr;
    c._physics = nullptr;
    BodyRecord* body = rec->body;
    DropPendingProxy(*rec);
    const bool park = deliverExits && !body && rec->proxy.getBroadphaseHandle() &&
                      bodies.size() <= kWakeByListBodies && !HasTriggerContacts(*rec);
    if (park) {
        ParkProxy(*rec);
        if (rec->isTrigger) triggers.Remove(rec);
        colliders.Remove(rec);
        c._parked = rec;
        c._parkedIn = &owner;
        return;
    }
    RemoveProxy(*rec);
    if (body) {
        auto& list = body->colliders;
        list.erase(std::remove(list.begin(), list.end(), rec), list.end());
        rec->body = nullptr;
        if (rec->inCompound) RebuildBody(*body);
    }
    if (rec->isTrigger) triggers.Remove(rec);
    colliders.Remove(rec);
    // Out of the simulation first, so handlers of the exits see a consistent world.
    EndContactsOf(*rec, body, deliverExits);
    // Spare only once its exits are out: a handler registering a collider must
    // not get this record while it is still being reported. Stale pointers to
    // it are told apart by id, which is never reused.
    spareRecords.push_back(rec);
}

void PhysicsBackend::ColliderChanged(Collider& c) {
    // Changing trigger mode changes what the collider is: leave and join again.
    RemoveCollider(c);
    if (c.IsActiveAndEnabled()) AddCollider(c);
}

void PhysicsBackend::Attach(ColliderRecord& rec, BodyRecord* body, bool rebuildNew) {
    BodyRecord* old = rec.body;
    if (old == body) return;
    RemoveProxy(rec);
    if (old) {
        auto& list = old->colliders;
        list.erase(std::remove(list.begin(), list.end(), &rec), list.end());
    }
    rec.body = body;
    if (old && rec.inCompound) RebuildBody(*old);
    rec.inCompound = false;
    if (body) {
        auto& list = body->colliders;
        list.insert(std::upper_bound(list.begin(), list.end(), &rec,
                                     [](auto* a, auto* b) { return a->id < b->id; }),
                    &rec);
    }
    AddProxy(rec);
    if (body && rebuildNew && !rec.isTrigger) RebuildBody(*body);
}

void PhysicsBackend::AddBody(Rigidbody& rb) {
    if (rb._record) return;
    std::unique_ptr<BodyRecord> owned;
    if (spareBodies.empty()) {
        owned = std::make_unique<BodyRecord>();
    } else {
        // Made new in place: the same state as a fresh record, in the same memory.
        owned = std::move(spareBodies.back());
        spareBodies.pop_back();
        owned->compound.~btCompoundShape();
        new (&owned->compound) btCompoundShape(true, 4);
        owned->target.pose = btTransform::getIdentity();
        owned->colliders.clear();
        owned->layerBits = 0;
        owned->solidCount = 0;
        owned->directChild = nullptr;
        owned->seenVersion = 0;
        owned->written = btTransform::getIdentity();
        owned->kinematic = false;
        owned->inWorld = false;
        owned->restTime = 0;
    }
    BodyRecord& rec = *owned;
    rec.rb = &rb;
    rec.id = nextId++;
    Node& node = rb.GetNode();
    rec.target.pose = NodePose(node);
    btRigidBody::btRigidBodyConstructionInfo info(rb.Mass(), &rec.target, &rec.empty, btVector3(1, 1, 1));
    if (rec.body) {
        rec.body->~btRigidBody();
        new (rec.body.get()) btRigidBody(info);
    } else {
        rec.body = std::make_unique<btRigidBody>(info);
    }
    rec.body->setUserPointer(static_cast<ProxyTag*>(&rec));
    rb._record = &rec;
    rb._physics = &owner;
    bodies.push_back(std::move(owned));

    // Colliders already registered below us now move with this body.
    std::vector<Collider*> below;
    below.swap(collidersScratch);
    below.clear();
    node.GetComponentsInChildren<Collider>(below);
    for (Collider* c : below)
        if (c->_record && c->_physics == &owner && FindBodyFor(*c, nullptr) == &rec) Attach(*c->_record, &rec, false);
    below.clear();
    collidersScratch.swap(below);
    RebuildBody(rec);
    if (!rb._isKinematic) {
        rec.body->setLinearVelocity(ToBt(rb._velocity));
        rec.body->setAngularVelocity(ToBt(rb._angularVelocity));
    }
}

void PhysicsBackend::RemoveBody(Rigidbody& rb) {
    BodyRecord* rec = rb._record;
    if (!rec) return;
    if (!rec->kinematic) {
        rb._velocity = FromBt(rec->body->getLinearVelocity());
        rb._angularVelocity = FromBt(rec->body->getAngularVelocity());
    }
    if (rec->inWorld) {
        WakeAround(*rec->body);
        world.removeRigidBody(rec->body.get());
        rec->inWorld = false;
    }
    rb._record = nullptr;
    rb._physics = nullptr;
    std::vector<ColliderRecord*> attached;
    attached.swap(attachedScratch);
    attached.assign(rec->colliders.begin(), rec->colliders.end());
    rec->colliders.clear();
    for (ColliderRecord* c : attached) {
        c->inCompound = false;
        c->body = rec; // so Attach sees a change
        Attach(*c, FindBodyFor(*c->collider, rec), true);
    }
    attached.clear();
    attachedScratch.swap(attached);
    auto it = std::find_if(bodies.begin(), bodies.end(), [&](auto& b) { return b.get() == rec; });
    rec->rb = nullptr;
    spareBodies.push_back(std::move(*it));
    bodies.erase(it);
}

void PhysicsBackend::BodyChanged(Rigidbody& rb) {
    if (rb._record) RebuildBody(*rb._record);
}

void PhysicsBackend::RebuildBody(BodyRecord& rec) {
    btRigidBody& b = *rec.body;
    if (rec.inWorld) {
        WakeAround(b);
        world.removeRigidBody(&b);
        rec.inWorld = false;
    }
    while (rec.compound.getNumChildShapes() > 0) rec.compound.removeChildShapeByIndex(rec.compound.getNumChildShapes() - 1);
    rec.layerBits = 0;
    rec.solidCount = 0;
    const btTransform bodyPose = NodePose(rec.rb->GetNode());
    const btTransform inverse = bodyPose.inverse();
    for (ColliderRecord* c : rec.colliders) {
        c->inCompound = false;
        if (c->isTrigger || !c->shape) continue;
        c->childLocal = inverse * ColliderWorldPose(*c->collider);
        rec.compound.addChildShape(c->childLocal, c->shape.get());
        c->inCompound = true;
        rec.layerBits |= LayerBit(c->layer);
        ++rec.solidCount;
    }
    rec.directChild = nullptr;
    if (rec.solidCount == 1)
        for (ColliderRecord* c : rec.colliders)
            if (c->inCompound && IsDirectChild(*c, rec)) rec.directChild = c;
    b.setWorldTransform(bodyPose);
    b.setInterpolationWorldTransform(bodyPose);
    rec.target.pose = bodyPose;
    rec.written = bodyPose;
    rec.seenVersion = rec.rb->GetNode().TransformVersion();
    ApplyBodyProperties(rec);
    // A kinematic body with nothing solid (a bot carrying only its sensor) has
    // no contact to take part in: kept out of Bullet, its moves cost no
    // broadphase pass. Its triggers are proxies of their own.
    if (rec.kinematic && rec.solidCount == 0) return;
    world.addRigidBody(&b, kGroup, kMask);
    rec.inWorld = true;
    if (!rec.kinematic) b.activate(true);
}

bool IsDirectChild(const ColliderRecord& rec, const BodyRecord& body) {
    if (rec.collider->Center() != Vec3{0, 0, 0}) return false;
    const Node* bodyNode = &body.rb->GetNode();
    for (const Node* n = &rec.collider->GetNode(); n != bodyNode; n = n->Parent())
        if (!n || n->LocalPosition() != Vec3{0, 0, 0} || n->LocalRotation() != Quat{1, 0, 0, 0}) return false;
    return true;
}

void PhysicsBackend::ApplyGravity(BodyRecord& rec) {
    btRigidBody& b = *rec.body;
    if (rec.kinematic || !rec.rb->_useGravity) {
        b.setFlags(b.getFlags() | BT_DISABLE_WORLD_GRAVITY);
        b.setGravity(btVector3(0, 0, 0));
    } else {
        b.setFlags(b.getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
        b.setGravity(gravity);
    }
}

void PhysicsBackend::ApplyBodyProperties(BodyRecord& rec) {
    Rigidbody& rb = *rec.rb;
    btRigidBody& b = *rec.body;
    btCollisionShape* shape = &rec.empty;
    if (rec.directChild) shape = rec.directChild->shape.get();
    else if (rec.solidCount > 0) shape = &rec.compound;
    b.setCollisionShape(shape);
    rec.kinematic = rb._isKinematic;
    int flags = b.getCollisionFlags() &
                ~(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_STATIC_OBJECT |
                  btCollisionObject::CF_NO_CONTACT_RESPONSE);
    if (rec.kinematic) {
        b.setMassProps(0, btVector3(0, 0, 0));
        flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
        b.setLinearVelocity(btVector3(0, 0, 0));
        b.setAngularVelocity(btVector3(0, 0, 0));
        // A kinematic body that stands still may sleep like any other: awake,
        // it costs a bounds update and a broadphase pass every step and keeps
        // every dynamic body it is paired with awake. The sync wakes it as
        // soon as its node moves (SyncBodyFromNode).
        b.forceActivationState(ACTIVE_TAG);
        b.setDeactivationTime(0);
    } else {
        btVector3 inertia(0, 0, 0);
        if (rec.solidCount > 0) rec.compound.calculateLocalInertia(rb._mass, inertia);
        else inertia = btVector3(1, 1, 1) * (0.1f * rb._mass);
        b.setMassProps(rb._mass, inertia);
        b.forceActivationState(ACTIVE_TAG);
        b.setDeactivationTime(0);
    }
    if (rec.solidCount == 0) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    b.setCollisionFlags(flags);
    ApplyGravity(rec);
    b.setDamping(ToDamping(rb._drag), ToDamping(rb._angularDrag));
    const ERigidbodyConstraints c = rb._constraints;
    b.setLinearFactor(Factors(c, ERigidbodyConstraints::FreezePositionX, ERigidbodyConstraints::FreezePositionY,
                              ERigidbodyConstraints::FreezePositionZ));
    b.setAngularFactor(Factors(c, ERigidbodyConstraints::FreezeRotationX, ERigidbodyConstraints::FreezeRotationY,
                               ERigidbodyConstraints::FreezeRotationZ));
    b.updateInertiaTensor();
}

void PhysicsBackend::ReaddAllBodies() {
    // Pair filtering changed: let the broadphase ask again for every body.
    for (auto& b : bodies)
        if (b->inWorld) {
            world.removeRigidBody(b->body.get());
            world.addRigidBody(b->body.get(), kGroup, kMask);
            if (!b->kinematic) b->body->activate(true);
        }
}

} // namespace engine
