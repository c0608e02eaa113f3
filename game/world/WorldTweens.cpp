/*
 * Wraps the world's tween system in a few short calls with fixed easing and time settings.
 */
#include "game/world/WorldTweens.h"

#include <array>

#include "engine/scene/Node.h"
#include "engine/scene/World.h"
#include "engine/tween/TweenSystem.h"

namespace game::world_tweens {

namespace {
constexpr int kPathResolution = 10;
}

engine::TweenHandle DelayedCall(engine::World& world, float seconds, std::function<void()> action) {
    // Runs on real time and has no target node, so KillTweensOf does not reach it; cancelling
    // needs the returned handle.
    return engine::TweenSystem::Of(world).DelayedCall(seconds, std::move(action), engine::ETimeMode::Real);
}

engine::TweenHandle Float01(engine::World& world, engine::Node& target, float seconds,
                            std::function<void(float)> onStep) {
    // The target is set so that KillTweensOf can find this tween, since the step callback alone
    // does not tie it to a node.
    return engine::TweenSystem::Of(world)
        .Float(0.0f, 1.0f, seconds, std::move(onStep))
        .SetEase(engine::EEase::OutCubic)
        .SetTarget(&target);
}

void Path(engine::World& world, engine::Node& target, const engine::Vec3& mid, const engine::Vec3& end, float seconds,
          bool local, std::function<void()> onComplete) {
    // The start point is read at the call, in the same space as mid and end; mixing local and
    // world points would bend the path.
    const std::array<engine::Vec3, 3> points{local ? target.LocalPosition() : target.Position(), mid, end};
    engine::TweenHandle tween = engine::TweenSystem::Of(world).Path(
        target, points, seconds, local ? engine::EPathSpace::Local : engine::EPathSpace::World, kPathResolution);
    tween.SetEase(engine::EEase::OutCubic);
    if (onComplete) tween.OnComplete(std::move(onComplete));
}

void KillTweensOf(engine::World& world, engine::Node& target) { engine::TweenSystem::Of(world).KillTweensOf(&target); }

} // namespace game::world_tweens
