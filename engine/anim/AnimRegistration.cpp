/*
 * Makes animation available to content by filling two separate registries. The component and the
 * controller asset go into the registry passed in, while the clips go into the process-wide one.
 */
#include "engine/anim/AnimRegistration.h"

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/anim/ProceduralClips.h"
#include "engine/content/ComponentRegistry.h"

namespace engine {

// Controller assets refer to clips by these strings, so renaming one breaks the assets that use
// it. Calling this again just assigns the same factories anew.
void RegisterBuiltInClips() {
    AnimRegistry& r = AnimRegistry::Global();
    r.RegisterClip<PopInClip>("PopIn");
    r.RegisterClip<PopOutClip>("PopOut");
    r.RegisterClip<BounceClip>("Bounce");
    r.RegisterClip<PulseClip>("Pulse");
    r.RegisterClip<SpinClip>("Spin");
    r.RegisterClip<ShakeClip>("Shake");
    r.RegisterClip<OffsetClip>("Offset");
    r.RegisterClip<ShatterClip>("Shatter");
    r.RegisterClip<WalkCycleClip>("WalkCycle");
    r.RegisterClip<FadeClip>("Fade");
}

void RegisterAnimComponents(ComponentRegistry& registry) {
    registry.Register<Animator>("Animator");
    registry.RegisterAsset<AnimatorController>("AnimatorController");
    RegisterBuiltInClips();
}

} // namespace engine
