#pragma once
// One scene-wide pool that hands out copies of template objects and takes them
// back, so digging never instantiates or destroys platforms and items once
// warm. Free lists are last-in, first-out; lists never shrink. A cycle of
// GetOrCreate and Dispose on a warm pool allocates nothing.
#include <functional>
#include <unordered_map>
#include <vector>

#include "engine/core/Log.h"
#include "engine/scene/Component.h"
#include "game/services/PooledComponent.h"

namespace engine {
class Container;
class Prefab;
} // namespace engine

namespace game {

class ObjectPool : public engine::Component {
public:
    // Makes a new copy of a template under `parent` (null: the scene root), injected.
    using TemplateFactory = std::function<engine::Node*(const engine::Prefab& proto, engine::Node* parent)>;

    // Copies come from the container that injects the pool.
    void Inject(engine::Resolver& resolver) override;
    // Replaces the factory (tools and tests that build objects by hand).
    void SetTemplateFactory(TemplateFactory factory) { _templateFactory = std::move(factory); }

    // A free object of that template (activated, re-parented keeping its world
    // position, world rotation identity, unit scale; null parent = under the
    // pool), or a new copy (keeps the template's pose, stays where it was made).
    template <class T> T* GetOrCreate(const engine::Prefab& proto, engine::Node* parent) {
        static_assert(std::is_base_of_v<PooledComponent, T>);
        auto it = _pools.find(&proto);
        if (it != _pools.end() && !it->second.empty()) {
            PooledComponent* member = it->second.back();
            T* result = dynamic_cast<T*>(member->pooledObjectRef());
            MarkAsUsed(*member);
            Recycle(*member, parent);
            return result;
        }
        PooledComponent* created = Instantiate<T>(proto, parent);
        if (!created) return nullptr;
        MarkAsUsedUnsafe(*created);
        return static_cast<T*>(created->pooledObjectRef());
    }

    template <class T> void WarmUp(const engine::Prefab& proto, engine::Node* parent, int count) {
        for (int i = 0; i < count; ++i)
            if (PooledComponent* created = Instantiate<T>(proto, parent)) MarkAsFreeUnsafe(*created);
    }

    template <class T> PooledComponent* Instantiate(const engine::Prefab& proto, engine::Node* parent) {
        engine::Node* node = CreateCopy(proto, parent);
        T* component = node ? node->GetComponent<T>() : nullptr;
        if (!component) {
            engine::Log::Error("ObjectPool: the template has no component of the requested pooled type", &proto);
            if (node) node->Destroy();
            return nullptr;
        }
        component->InitForPool(this, &proto, component);
        return component;
    }

    void Release(PooledComponent& obj) { MarkAsFree(obj); }
    // Disposes every handed-out object (its own clean-up runs first).
    void ReleaseAll();
    // Destroys the handed-out objects and forgets every list.
    void Wipe();

    // Throws std::logic_error "Object type for remove from pool was not registered"
    // when the template has no free list.
    void MarkAsUsed(PooledComponent& poolMember);
    // Logs "Object type for release to pool was not registered" when the
    // template has no used list. An object that is already free stays as it is.
    void MarkAsFree(PooledComponent& poolMember);
    void MarkAsUsedUnsafe(PooledComponent& poolMember);
    void MarkAsFreeUnsafe(PooledComponent& poolMember);

    void OnDestroy() override;

    // A pooled object is being destroyed by someone else: drop it from the lists.
    void Forget(PooledComponent& poolMember);

    size_t FreeCount(const engine::Prefab& proto) const { return CountIn(_pools, proto); }
    size_t UsedCount(const engine::Prefab& proto) const { return CountIn(_used, proto); }
    // Over every template: what long runs watch to see the pool stay bounded.
    size_t TotalFreeCount() const { return Total(_pools); }
    size_t TotalUsedCount() const { return Total(_used); }

    // A free or used list, and where its last member was taken out: a layer
    // gives its platforms back in the order, or the reverse order, it took them.
    struct MemberList : std::vector<PooledComponent*> {
        size_t lastRemovedAt = 0;
    };

private:
    using Lists = std::unordered_map<const engine::Prefab*, MemberList>;

    engine::Node* CreateCopy(const engine::Prefab& proto, engine::Node* parent);
    void Recycle(PooledComponent& member, engine::Node* parent);
    static size_t Total(const Lists& lists) {
        size_t n = 0;
        for (const auto& [proto, list] : lists) n += list.size();
        return n;
    }
    static size_t CountIn(const Lists& lists, const engine::Prefab& proto) {
        auto it = lists.find(&proto);
        return it == lists.end() ? 0 : it->second.size();
    }

    TemplateFactory _templateFactory;
    Lists _pools; // free objects per template
    Lists _used;  // handed-out objects per template
};

} // namespace game
