/*
 * Drives one node's local pose from a snapshot. Enter captures position, rotation and scale into
 * `base`, and each Sample computes an absolute value from `base` and `ctx.time` instead of adding
 * to the current pose, so sampling the same time twice does not accumulate. Enter must therefore
 * run before Sample or Exit. A Sample writes a single channel (position, rotation or scale), while
 * a restoring Exit writes back all three.
 */
#include <cmath>

#include "engine/anim/Animator.h"
#include "engine/anim/ProceduralClips.h"
#include "engine/content/FieldVisitor.h"
#include "engine/scene/Node.h"

namespace engine {

namespace {
// A zero or negative duration counts as already finished, which avoids the division and lands the
// clip on its end value. Otherwise 0.15 s of 0.3 s gives 0.5, and times past the end hold at 1.
float Progress(float time, float duration) { return duration > 0 ? math::Clamp01(time / duration) : 1.0f; }
// An axis too short to normalize falls back to up, so an authored zero vector cannot put NaNs into
// the pose.
Vec3 SafeAxis(const Vec3& a) {
    const float l = glm::length(a);
    return l > 1e-6f ? a / l : Vec3{0, 1, 0};
}
} // namespace

void NodePose::Capture(const Node& n) {
    position = n.LocalPosition();
    rotation = n.LocalRotation();
    scale = n.LocalScale();
}
void NodePose::Apply(Node& n) const {
    n.SetLocalPose(position, rotation);
    n.SetLocalScale(scale);
}

void PoseClip::Enter(const ClipContext& ctx) { base.Capture(ctx.target); }
void PoseClip::Exit(const ClipContext& ctx) {
    if (restoreOnExit) base.Apply(ctx.target);
}
void PoseClip::DescribeFields(FieldVisitor& f) { f("restoreOnExit", restoreOnExit); }

void PopInClip::DescribeFields(FieldVisitor& f) {
    PoseClip::DescribeFields(f);
    f("duration", duration);
    f("from", from);
    f("ease", ease);
}
void PopInClip::Sample(const ClipContext& ctx) {
    const float e = Ease(ease, Progress(ctx.time, duration));
    ctx.target.SetLocalScale(base.scale * math::Lerp(from, 1.0f, e));
}

void PopOutClip::DescribeFields(FieldVisitor& f) {
    PoseClip::DescribeFields(f);
    f("duration", duration);
    f("to", to);
    f("ease", ease);
}
// Without restoreOnExit the final scale stays on the node and becomes the base of the next clip
// that captures it.
void PopOutClip::Sample(const ClipContext& ctx) {
    const float e = Ease(ease, Progress(ctx.time, duration));
    ctx.target.SetLocalScale(base.scale * math::Lerp(1.0f, to, e));
}

void BounceClip::DescribeFields(FieldVisitor& f) {
    PoseClip::DescribeFields(f);
    f("height", height);
    f("frequency", frequency);
    f("axis", axis);
}
void BounceClip::Sample(const ClipContext& ctx) {
    // The absolute value folds each half wave of the sine into one hop. At frequency 2 the node is
    // at its base at 0, 0.5 and 1 s and peaks at 0.25 s.
    const float hop = std::fabs(std::sin(math::Pi * frequency * ctx.time));
    ctx.target.SetLocalPosition(base.position + SafeAxis(axis) * (height * hop));
}

void PulseClip::DescribeFields(FieldVisitor& f) {
    PoseClip::DescribeFields(f);
    f("amplitude", amplitude);
    f("frequency", frequency);
}
void PulseClip::Sample(const ClipContext& ctx) {
    const float k = 1 + amplitude * std::sin(2 * math::Pi * frequency * ctx.time);
    ctx.target.SetLocalScale(base.scale * k);
}

void SpinClip::DescribeFields(FieldVisitor& f) {
    PoseClip::DescribeFields(f);
    f("axis", axis);
    f("degreesPerSecond", degreesPerSecond);
}
void SpinClip::Sample(const ClipContext& ctx) {
    // Wrapped so long runs keep full float precision.
    const float degrees = std::fmod(degreesPerSecond * ctx.time, 360.0f);
    // Multiplying on the right of the base rotation makes the axis local to the node. At 180
    // degrees per second, 3 s gives 540, wrapped to 180.
    ctx.target.SetLocalRotation(base.rotation * glm::angleAxis(degrees * math::Deg2Rad, SafeAxis(axis)));
}

void ShakeClip::DescribeFields(FieldVisitor& f) {
    PoseClip::DescribeFields(f);
    f("amplitude", amplitude);
    f("frequency", frequency);
    f("amplitudeParameter", amplitudeParameter);
}
void ShakeClip::Sample(const ClipContext& ctx) {
    float a = amplitude;
    // The parameter multiplies the authored amplitude, so a value of 0 holds the node at its base
    // position.
    if (!amplitudeParameter.empty()) a *= ctx.animator.GetFloat(amplitudeParameter);
    // Incommensurate sines: a jitter that is deterministic (same frames, same pose).
    const float w = 2 * math::Pi * frequency * ctx.time;
    const Vec3 jitter{std::sin(w), std::sin(w * 1.31f + 1.7f), std::sin(w * 0.87f + 4.1f)};
    ctx.target.SetLocalPosition(base.position + jitter * a);
}

void OffsetClip::DescribeFields(FieldVisitor& f) {
    PoseClip::DescribeFields(f);
    f("offset", offset);
    f("duration", duration);
    f("ease", ease);
}
void OffsetClip::Sample(const ClipContext& ctx) {
    const float e = Ease(ease, Progress(ctx.time, duration));
    ctx.target.SetLocalPosition(base.position + offset * e);
}

} // namespace engine
