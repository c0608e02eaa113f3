#pragma once
namespace engine {
class ComponentRegistry;

// BoxCollider, SphereCollider, CapsuleCollider, Rigidbody and the PhysicsSettings asset.
void RegisterPhysicsComponents(ComponentRegistry& registry);
} // namespace engine
