/*
 * Moves pooled objects between two lists per template, one for free objects and one for those
 * handed out. An object normally sits in just one of them, and isFreeInPool has to agree with
 * which. The checked moves look the template up first and then use the unchecked ones, which new
 * copies go through directly. Objects reach the pool through their own back pointer, so clearing
 * that pointer cuts them off from it.
 */
#include "game/services/ObjectPool.h"

#include <algorithm>
#include <stdexcept>

#include "engine/core/FindFromBothEnds.h"
#include "engine/di/Container.h"
#include "engine/scene/Node.h"

namespace game {

namespace {
// Free lists are taken from their end, and used objects tend to come back
// oldest first (a layer of platforms). A member is in a list at most once.
bool RemoveMember(ObjectPool::MemberList& list, PooledComponent* member) {
    // The search starts near the last removal. Erasing shifts later members down, so after A
    // leaves [A, B, C] from index 0, B is at index 0, right at the hint. The hint can equal the
    // new size after the last member goes.
    const size_t at = engine::FindNear(list.data(), list.size(), member, list.lastRemovedAt);
    if (at == list.size()) return false;
    list.erase(list.begin() + std::ptrdiff_t(at));
    list.lastRemovedAt = at;
    return true;
}
} // namespace

void PooledComponent::Dispose() {
    if (pool) pool->MarkAsFree(*this);
}

void PooledComponent::OnDestroy() {
    if (pool) pool->Forget(*this);
}

// A factory set beforehand wins. The lambda keeps a bare container pointer, so the container must
// outlive every copy made through it.
void ObjectPool::Inject(engine::Resolver& resolver) {
    if (_templateFactory) return;
    if (auto* container = dynamic_cast<engine::Container*>(&resolver)) {
        _templateFactory = [container](const engine::Prefab& proto, engine::Node* parent) {
            return container->Instantiate(proto, parent);
        };
    }
}

engine::Node* ObjectPool::CreateCopy(const engine::Prefab& proto, engine::Node* parent) {
    if (!_templateFactory) {
        engine::Log::Error("ObjectPool: no template factory; the pool must be injected by the container", this);
        return nullptr;
    }
    return _templateFactory(proto, parent);
}

void ObjectPool::Recycle(PooledComponent& member, engine::Node* parent) {
    engine::Node& node = member.GetNode();
    node.SetActive(true);
    node.SetParent(parent ? parent : &GetNode(), true);
    node.SetRotation(engine::Quat(1, 0, 0, 0));
    node.SetLocalScale(engine::Vec3(1, 1, 1));
}

// The lookup comes before any change, so a throw leaves both lists as they were.
void ObjectPool::MarkAsUsed(PooledComponent& poolMember) {
    auto it = _pools.find(poolMember.protoObjectRef());
    if (it == _pools.end()) throw std::logic_error("Object type for remove from pool was not registered");
    MarkAsUsedUnsafe(poolMember);
    RemoveMember(it->second, &poolMember);
}

void ObjectPool::MarkAsUsedUnsafe(PooledComponent& poolMember) {
    _used[poolMember.protoObjectRef()].push_back(&poolMember);
    poolMember.GetNode().SetActive(true);
    poolMember.isFreeInPool = false;
}

void ObjectPool::MarkAsFree(PooledComponent& poolMember) {
    auto it = _used.find(poolMember.protoObjectRef());
    if (it == _used.end()) {
        engine::Log::Warning("Object type for release to pool was not registered", &poolMember);
        return;
    }
    // Freeing twice would put the object twice in the free list and hand it to two owners.
    if (poolMember.isFreeInPool) return;
    // This adds to _pools only, so the iterator into _used stays valid for the removal below.
    MarkAsFreeUnsafe(poolMember);
    RemoveMember(it->second, &poolMember);
}

void ObjectPool::MarkAsFreeUnsafe(PooledComponent& poolMember) {
    _pools[poolMember.protoObjectRef()].push_back(&poolMember);
    poolMember.GetNode().SetParent(&GetNode(), true);
    poolMember.GetNode().SetActive(false);
    poolMember.isFreeInPool = true;
}

void ObjectPool::ReleaseAll() {
    for (auto& [proto, used] : _used) {
        // Dispose normally takes the object off this list. The count is fixed up front so that an
        // override which leaves it there cannot keep the loop running forever.
        size_t count = used.size();
        for (size_t i = 0; i < count && !used.empty(); ++i) used.back()->Dispose();
    }
}

void ObjectPool::Wipe() {
    // The lists are moved out first, so nothing that runs during destruction can change the list
    // being walked.
    Lists used = std::move(_used);
    _used = {};
    _pools = {};
    for (auto& [proto, list] : used)
        for (PooledComponent* member : list) {
            member->InitForPool(nullptr, nullptr, nullptr); // no longer ours: its destruction must not call back
            member->GetNode().Destroy();
        }
}

void ObjectPool::OnDestroy() {
    // Objects that outlive the pool must not call back into it.
    for (Lists* lists : {&_pools, &_used})
        for (auto& [proto, list] : *lists)
            for (PooledComponent* member : list) member->InitForPool(nullptr, proto, member);
    _pools.clear();
    _used.clear();
}

// Tries both lists because an object can be destroyed while free or in use; being in neither is
// fine.
void ObjectPool::Forget(PooledComponent& poolMember) {
    auto drop = [&](Lists& lists) {
        auto it = lists.find(poolMember.protoObjectRef());
        if (it != lists.end()) RemoveMember(it->second, &poolMember);
    };
    drop(_pools);
    drop(_used);
}

} // namespace game
