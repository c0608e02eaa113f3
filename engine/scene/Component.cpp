/*
 * Changes a component's enabled and destroyed state, leaving hooks and deferred deletion to the
 * world when there is one.
 */
#include "engine/scene/Component.h"

#include "engine/scene/Scene.h"
#include "engine/scene/World.h"

namespace engine {

World* Component::TryGetWorld() const { return _node ? _node->GetWorld() : nullptr; }

World& Component::GetWorld() const { return *_node->GetWorld(); }

void Component::SetEnabled(bool enabled) {
    if (_enabled == enabled) return;
    _enabled = enabled;
    World* world = TryGetWorld();
    // Only the flag changes here; Node::RefreshActive hands the component to the world when the
    // node becomes active.
    if (!world || !_node->ActiveInHierarchy() || _destroyed) return;
    if (enabled) world->ActivateComponent(*this);
    else world->DisableComponent(*this);
}

void Component::Destroy() {
    if (_destroyed) return;
    World* world = TryGetWorld();
    if (world && _node->GetScene()->IsLoaded()) {
        world->QueueDestroy(*this);
        return;
    }
    _destroyed = true;
}

} // namespace engine
