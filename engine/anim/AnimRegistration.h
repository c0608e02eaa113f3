#pragma once
namespace engine {

class ComponentRegistry;

// Registers the Animator component, the AnimatorController asset and the
// built-in procedural clips (AnimRegistry::Global()).
void RegisterAnimComponents(ComponentRegistry& registry);
// Only the clips: for tools and tests that build controllers without content.
void RegisterBuiltInClips();

} // namespace engine
