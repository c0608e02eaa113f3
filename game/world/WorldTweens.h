#pragma once
// The few kinds of motion the digging world uses, over the engine's tweening
// library: real-time delayed calls, the block's colour fade and the items'
// three-point flights. Every tween is tagged with the node it moves or colours.
#include <cstdint>
#include <functional>

#include "engine/core/Math.h"
#include "engine/tween/TweenHandle.h"

namespace engine {
class Node;
class World;
} // namespace engine

namespace game {

namespace world_tweens {

// `action` after `seconds` of real time (ignores the game's time scale).
// The handle is weak: killing a finished call does nothing.
engine::TweenHandle DelayedCall(engine::World& world, float seconds, std::function<void()> action);

// 0 → 1 over `seconds` with OutCubic, tagged with `target`.
engine::TweenHandle Float01(engine::World& world, engine::Node& target, float seconds, std::function<void(float)> onStep);

// Start (the node's current position), a midpoint and an end, as a Catmull-Rom
// path with 10 segments and OutCubic. In the parent's local space when `local`.
void Path(engine::World& world, engine::Node& target, const engine::Vec3& mid, const engine::Vec3& end, float seconds,
          bool local, std::function<void()> onComplete);

void KillTweensOf(engine::World& world, engine::Node& target);

} // namespace world_tweens
} // namespace game
