// Trigger contacts: found after each step by testing every trigger proxy, then
// delivered as enter / stay / exit in pair order.
#include <algorithm>
#include <bit>

#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsBackend.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Node.h"

namespace engine {

namespace {

// Whether the record, as the collider it is registered for now, moved before this pass.
bool MovedFor(const ColliderRecord& rec, uint64_t pass) { return rec.movedFor == pass && rec.movedId == rec.id; }

enum class ETriggerEvent : int32_t { Enter = 0, Stay = 1, Exit = 2 };

struct TriggerCandidates : btBroadphaseAabbCallback {
    PhysicsBackend* backend = nullptr;
    ColliderRecord* self = nullptr;
    std::vector<TriggerPair>* out = nullptr;

    bool process(const btBroadphaseProxy* proxy) override {
        auto* obj = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        auto* tag = static_cast<ProxyTag*>(obj->getUserPointer());
        if (!tag || tag->kind != EProxyKind::Collider) return true;
        auto* other = static_cast<ColliderRecord*>(tag);
        if (other == self) return true;
        if (!self->body && !other->body) return true;                  // nothing moves: no contact to report
        if (self->body == other->body) return true;                    // parts of one body
        if (other->isTrigger && other->id < self->id) return true;     // found by that trigger's own test
        if (!self->matrix->Collides(self->layer, other->layer)) return true;
        if (!backend->Overlaps(self->proxy, self->collider->Shape(), self->dims, *other)) return true;
        if (self->id < other->id) out->push_back({self, other, false});
        else out->push_back({other, self, false});
        return true;
    }
};

Node* BodyNode(const BodyRecord* body) { return body ? &body->rb->GetNode() : nullptr; }

bool SamePair(const TriggerPair& x, const TriggerPair& y) { return x.a == y.a && x.b == y.b; }

void Call(Component& c, ETriggerEvent kind, Collider& other) {
    switch (kind) {
    case ETriggerEvent::Enter: c.OnTriggerEnter(other); break;
    case ETriggerEvent::Stay: c.OnTriggerStay(other); break;
    case ETriggerEvent::Exit: c.OnTriggerExit(other); break;
    }
}

// Calls `kind` on the enabled components of `self`'s node and of its body's
// node, passing `other`. Stops as soon as `valid()` turns false (a handler
// ended the contact or removed a collider).
// Components that do not handle the event (colliders, renderers) are passed over uncalled.
template <class Valid>
bool DeliverSide(Collider& self, Node* bodyNode, Collider& other, ETriggerEvent kind, Valid&& valid) {
    Node* nodes[2] = {&self.GetNode(), bodyNode != &self.GetNode() ? bodyNode : nullptr};
    const uint8_t event = uint8_t(Component::kTriggerEnter << int(kind));
    for (Node* node : nodes) {
        if (!node) continue;
        for (size_t i = 0; i < node->Components().size(); ++i) {
            Component* comp = node->Components()[i].get();
            if (!comp->HandlesTriggerEvents(event) || !comp->IsActiveAndEnabled()) continue;
            Call(*comp, kind, other);
            if (!valid()) return false;
        }
    }
    return true;
}

} // namespace

void PhysicsBackend::FindTriggerContacts() {
    const uint64_t pass = triggerPasses + 1;
    found.clear();
    TriggerCandidates cb;
    cb.backend = this;
    cb.out = &found;
    triggers.Compact();
    // The proxies that moved, still registered as the records they were.
    movedNow.clear();
    for (const MovedProxy& m : movedProxies)
        if (m.rec->id == m.id && m.rec->kind == EProxyKind::Collider && m.rec->collider &&
            m.rec->proxy.getBroadphaseHandle())
            movedNow.push_back(m.rec);
    movedProxies.clear();
    // Many moved at once (a layer generated, a level built): walk the trees.
    const bool retestAll = retestAllTriggers || movedNow.size() > kRestingTestLimit;
    retestAllTriggers = false;
    if (!retestAll)
        for (const TriggerPair& p : pairs)
            if (!MovedFor(*p.a, pass) && !MovedFor(*p.b, pass)) found.push_back({p.a, p.b, false});
    const bool fewBodies = bodies.size() <= kWakeByListBodies;
    // Calls `visit` with every proxy of the layer trees of `layers` whose
    // leaf meets `volume`.
    auto walkLayers = [this](LayerMask layers, const btDbvtVolume& volume, auto&& visit) {
        WalkLayerTrees(
            walkStack, layers, [&](const btDbvtVolume& leaf) { return Intersect(leaf, volume); }, visit);
    };
    if (!retestAll) {
        // A trigger that did not move meets or leaves only what did: each
        // moved proxy looks for the resting triggers around it.
        for (ColliderRecord* other : movedNow) {
            const btBroadphaseProxy* h = other->proxy.getBroadphaseHandle();
            const btVector3 lo = h->m_aabbMin - kLeafSlack, hi = h->m_aabbMax + kLeafSlack;
            walkLayers(matrix.Row(other->layer), btDbvtVolume::FromMM(lo, hi), [&](ColliderRecord* t) {
                if (!t->isTrigger || MovedFor(*t, pass)) return;
                const btBroadphaseProxy* th = t->proxy.getBroadphaseHandle();
                if (!TestAabbAgainstAabb2(lo, hi, th->m_aabbMin, th->m_aabbMax)) return;
                cb.self = t;
                cb.process(h);
            });
        }
    }
    for (ColliderRecord* t : triggers.Items()) {
        const btBroadphaseProxy* handle = t->proxy.getBroadphaseHandle();
        if (!handle) continue;
        if (!retestAll && !MovedFor(*t, pass)) continue; // met above
        cb.self = t;
        if (t->body || !fewBodies) {
            // The trees of the layers this trigger meets, each leaf's exact
            // bounds tested before the shapes are.
            const btVector3& lo = handle->m_aabbMin;
            const btVector3& hi = handle->m_aabbMax;
            walkLayers(matrix.Row(t->layer), btDbvtVolume::FromMM(lo, hi), [&](ColliderRecord* other) {
                const btBroadphaseProxy* h = other->proxy.getBroadphaseHandle();
                if (TestAabbAgainstAabb2(lo, hi, h->m_aabbMin, h->m_aabbMax)) cb.process(h);
            });
            continue;
        }
        // A static trigger only meets colliders of bodies: a layer of them
        // would otherwise each walk a tree full of one another.
        const btVector3 lo = handle->m_aabbMin - kLeafSlack, hi = handle->m_aabbMax + kLeafSlack;
        for (auto& b : bodies)
            for (ColliderRecord* other : b->colliders)
                if (const btBroadphaseProxy* h = other->proxy.getBroadphaseHandle();
                    h && TestAabbAgainstAabb2(lo, hi, h->m_aabbMin, h->m_aabbMax))
                    cb.process(h);
    }
    triggerPasses = pass;
    std::sort(found.begin(), found.end());
    found.erase(std::unique(found.begin(), found.end(), SamePair), found.end());

    // Merge with the last step's contacts: keep `entered`, queue exits for the gone ones.
    pendingExits.clear();
    std::vector<TriggerPair> merged;
    merged.swap(mergedScratch);
    merged.clear();
    merged.reserve(found.size());
    size_t i = 0, j = 0;
    while (i < pairs.size() || j < found.size()) {
        if (j == found.size() || (i < pairs.size() && pairs[i] < found[j])) {
            if (pairs[i].entered) pendingExits.push_back({pairs[i].a, pairs[i].b, false});
            ++i;
        } else if (i == pairs.size() || found[j] < pairs[i]) {
            merged.push_back(found[j++]);
        } else {
            merged.push_back(pairs[i++]);
            ++j;
        }
    }
    pairs.swap(merged);
    merged.clear();
    mergedScratch.swap(merged); // the last step's buffer, for the next merge
}

void PhysicsBackend::DeliverTriggerEvents() {
    // Exits of contacts that ended in this step.
    for (size_t i = 0; i < pendingExits.size(); ++i) {
        if (pendingExits[i].done) continue;
        pendingExits[i].done = true;
        ColliderRecord* a = pendingExits[i].a;
        ColliderRecord* b = pendingExits[i].b;
        const uint64_t ida = a->id, idb = b->id;
        Collider& ca = *a->collider;
        Collider& cb = *b->collider;
        auto valid = [&] { return FindRecord(ida) == a && FindRecord(idb) == b; };
        if (DeliverSide(ca, BodyNode(a->body), cb, ETriggerEvent::Exit, valid))
            DeliverSide(cb, BodyNode(b->body), ca, ETriggerEvent::Exit, valid);
    }
    pendingExits.clear();

    // Enter or stay for the current contacts; a handler may end any of them.
    std::vector<std::pair<uint64_t, uint64_t>> keys;
    keys.swap(keysScratch);
    keys.clear();
    keys.reserve(pairs.size());
    for (auto& p : pairs) keys.emplace_back(p.a->id, p.b->id);
    auto find = [this](uint64_t ida, uint64_t idb) -> TriggerPair* {
        auto it = std::lower_bound(pairs.begin(), pairs.end(), std::make_pair(ida, idb),
                                   [](const TriggerPair& p, const std::pair<uint64_t, uint64_t>& k) {
                                       return p.a->id != k.first ? p.a->id < k.first : p.b->id < k.second;
                                   });
        return it != pairs.end() && it->a->id == ida && it->b->id == idb ? &*it : nullptr;
    };
    for (const auto& key : keys) {
        // Plain locals, not structured bindings: the lambda below captures them
        // (clang 14 cannot capture a structured binding).
        const uint64_t ida = key.first, idb = key.second;
        TriggerPair* p = find(ida, idb);
        if (!p) continue;
        const ETriggerEvent kind = p->entered ? ETriggerEvent::Stay : ETriggerEvent::Enter;
        p->entered = true;
        ColliderRecord* a = p->a;
        ColliderRecord* b = p->b;
        Collider& ca = *a->collider;
        Collider& cb = *b->collider;
        uint64_t seen = pairRemovals;
        auto valid = [&] {
            if (pairRemovals == seen) return true;
            seen = pairRemovals;
            return find(ida, idb) != nullptr;
        };
        if (DeliverSide(ca, BodyNode(a->body), cb, kind, valid)) DeliverSide(cb, BodyNode(b->body), ca, kind, valid);
    }
    keys.clear();
    keysScratch.swap(keys);
}

void PhysicsBackend::EndContactsOf(ColliderRecord& rec, BodyRecord* body, bool deliver) {
    using Ended = EndedContact;
    std::vector<Ended> ended;
    ended.swap(endedScratch);
    ended.clear();
    EndContactsOf(rec, body, deliver, ended);
    ended.clear();
    endedScratch.swap(ended);
}

void PhysicsBackend::EndContactsOf(ColliderRecord& rec, BodyRecord* body, bool deliver, std::vector<EndedContact>& ended) {
    using Ended = EndedContact;
    for (auto& p : pairs)
        if ((p.a == &rec || p.b == &rec) && p.entered) ended.push_back({(p.a == &rec ? p.b : p.a)->id, p.a == &rec ? p.b : p.a});
    const size_t before = pairs.size();
    pairs.erase(std::remove_if(pairs.begin(), pairs.end(), [&](auto& p) { return p.a == &rec || p.b == &rec; }),
                pairs.end());
    if (pairs.size() != before) ++pairRemovals;
    for (auto& e : pendingExits)
        if (!e.done && (e.a == &rec || e.b == &rec)) {
            e.done = true;
            ColliderRecord* other = e.a == &rec ? e.b : e.a;
            ended.push_back({other->id, other});
        }
    if (!deliver) return;
    Collider& self = *rec.collider;
    Node* selfBodyNode = BodyNode(body);
    for (const Ended& e : ended) {
        auto valid = [&] { return FindRecord(e.id) == e.rec; };
        if (!valid()) continue;
        Collider& other = *e.rec->collider;
        // Same side order as every other event of the pair: lower id first.
        if (rec.id < e.id) {
            if (DeliverSide(self, selfBodyNode, other, ETriggerEvent::Exit, valid))
                DeliverSide(other, BodyNode(e.rec->body), self, ETriggerEvent::Exit, valid);
        } else if (DeliverSide(other, BodyNode(e.rec->body), self, ETriggerEvent::Exit, valid)) {
            DeliverSide(self, selfBodyNode, other, ETriggerEvent::Exit, valid);
        }
    }
}

} // namespace engine
