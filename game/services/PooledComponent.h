#pragma once
// Base of every object the ObjectPool hands out (platforms, drop items). Owners
// give an object back only through Dispose(); subclasses clear their own state
// first (tweens, handlers, links) and call this base version last.
#include "engine/scene/Component.h"

namespace engine {
class Prefab;
}

namespace game {

class ObjectPool;

class PooledComponent : public engine::Component {
public:
    void InitForPool(ObjectPool* pool, const engine::Prefab* protoObjectRef, PooledComponent* pooledObjectRef) {
        this->pool = pool;
        _protoObjectRef = protoObjectRef;
        _pooledObjectRef = pooledObjectRef;
    }

    // Back to the pool; a second Dispose of a free object changes nothing.
    virtual void Dispose();

    const engine::Prefab* protoObjectRef() const { return _protoObjectRef; }
    PooledComponent* pooledObjectRef() const { return _pooledObjectRef; }
    ObjectPool* Pool() const { return pool; }

    void OnDestroy() override;

    // True while parked unused in the pool (hidden, under the pool's node).
    bool isFreeInPool = false;

private:
    const engine::Prefab* _protoObjectRef = nullptr; // the template copied; key of the pool's lists
    PooledComponent* _pooledObjectRef = nullptr;      // the component handed out
    ObjectPool* pool = nullptr;
};

} // namespace game
