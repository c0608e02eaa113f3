// Clips that work on several nodes: shatter pieces, limbs, alpha hooks.
#include <cmath>

#include "engine/anim/Animator.h"
#include "engine/anim/IAnimatedAlpha.h"
#include "engine/anim/ProceduralClips.h"
#include "engine/content/FieldVisitor.h"
#include "engine/scene/Node.h"

namespace engine {

namespace {
// With no duration, a shatter is fully scattered and a fade is at `to` from the first sample.
float Progress(float time, float duration) { return duration > 0 ? math::Clamp01(time / duration) : 1.0f; }
} // namespace

void ShatterClip::DescribeFields(FieldVisitor& f) {
    f("duration", duration);
    f("distance", distance);
    f("lift", lift);
    f("spinDegrees", spinDegrees);
    f("shrink", shrink);
    f("ease", ease);
    f("restoreOnExit", restoreOnExit);
}

// Poses are paired with children by index here, in Sample and in Exit, so the order of the
// children must not change while the clip runs.
void ShatterClip::Enter(const ClipContext& ctx) {
    _pieces.resize(ctx.target.ChildCount());
    for (size_t i = 0; i < _pieces.size(); ++i) _pieces[i].Capture(*ctx.target.Child(i));
}

void ShatterClip::Sample(const ClipContext& ctx) {
    const float p = Progress(ctx.time, duration);
    const float e = Ease(ease, p);
    // The child count may differ from the one at entry: children beyond the captured poses are
    // left alone, and missing ones are not accessed.
    const size_t n = std::min(_pieces.size(), ctx.target.ChildCount());
    for (size_t i = 0; i < n; ++i) {
        const NodePose& b = _pieces[i];
        Vec3 dir = b.position;
        const float len = glm::length(dir);
        // A piece at the centre has no "outward": fan those out around the up axis.
        if (len < 1e-4f) {
            // Steps of 2.39996 radians, about 137.5 degrees, send successive centred pieces
            // different ways, and the y of 1 tilts them upward.
            const float a = float(i) * 2.39996f;
            dir = Vec3{std::cos(a), 1, std::sin(a)};
        }
        dir = glm::normalize(dir);
        Node& piece = *ctx.target.Child(i);
        // The parabola is 0 at both ends and reaches exactly `lift` at p = 0.5; with lift 0.5, p =
        // 0.25 gives 0.375. It uses p and not the eased e, so the peak stays at half time.
        const float arc = lift * 4 * p * (1 - p);
        // Tumble about an axis across the direction of flight, alternating per piece.
        Vec3 tumbleAxis = glm::cross(dir, Vec3{0, 1, 0});
        // A piece flying straight up or down has a zero cross product with the up axis, which
        // could not be normalized below.
        if (glm::length(tumbleAxis) < 1e-4f) tumbleAxis = Vec3{1, 0, 0};
        const float sign = (i & 1) ? -1.0f : 1.0f;
        piece.SetLocalPose(b.position + dir * (distance * e) + Vec3{0, arc, 0},
                           b.rotation * glm::angleAxis(sign * spinDegrees * e * math::Deg2Rad,
                                                       glm::normalize(tumbleAxis)));
        piece.SetLocalScale(shrink ? b.scale * (1 - e) : b.scale);
    }
}

void ShatterClip::Exit(const ClipContext& ctx) {
    if (!restoreOnExit) return;
    const size_t n = std::min(_pieces.size(), ctx.target.ChildCount());
    for (size_t i = 0; i < n; ++i) _pieces[i].Apply(*ctx.target.Child(i));
}

void WalkCycleClip::DescribeFields(FieldVisitor& f) {
    f("limbs", limbs);
    f("axis", axis);
    f("amplitude", amplitude);
    f("frequency", frequency);
    f("bob", bob);
    f("speedParameter", speedParameter);
}

void WalkCycleClip::Enter(const ClipContext& ctx) {
    _limbNodes.clear();
    _limbBase.clear();
    for (const auto& path : limbs) {
        // A path that finds no node still takes a slot, so both vectors stay aligned with `limbs`
        // and the swing sign of later limbs does not flip.
        Node* n = ctx.target.Find(path);
        _limbNodes.push_back(n);
        _limbBase.push_back(n ? n->LocalRotation() : Quat{1, 0, 0, 0});
    }
    _basePosition = ctx.target.LocalPosition();
    _phase = 0;
    // Starting from the entry time keeps the first advance from counting time before the state
    // began.
    _lastTime = ctx.time;
}

// Adds elapsed time times the current rate, then drops whole cycles: phase 0.9 plus 0.1 s at rate
// 1.5 is 1.05, kept as 0.05. Updating _lastTime means a second call at the same time adds nothing.
void WalkCycleClip::AdvancePhase(const ClipContext& ctx) {
    float rate = frequency;
    if (!speedParameter.empty()) rate *= ctx.animator.GetFloat(speedParameter);
    // Integrated phase: a changing rate speeds the stride up without a jump.
    _phase = std::fmod(_phase + (ctx.time - _lastTime) * rate, 1.0f);
    _lastTime = ctx.time;
}

// Keeps the phase moving without posing any node, so the next Sample picks up the stride where it
// would have been.
void WalkCycleClip::Skip(const ClipContext& ctx) { AdvancePhase(ctx); }

void WalkCycleClip::Sample(const ClipContext& ctx) {
    AdvancePhase(ctx);
    const float swing = std::sin(2 * math::Pi * _phase);
    const Vec3 ax = glm::length(axis) > 1e-6f ? glm::normalize(axis) : Vec3{1, 0, 0};
    for (size_t i = 0; i < _limbNodes.size(); ++i) {
        if (!_limbNodes[i]) continue;
        const float sign = (i & 1) ? -1.0f : 1.0f;
        _limbNodes[i]->SetLocalRotation(_limbBase[i] * glm::angleAxis(sign * swing * amplitude * math::Deg2Rad, ax));
    }
    // Two bobs per stride: the body rises on each step.
    ctx.target.SetLocalPosition(_basePosition + Vec3{0, bob * std::fabs(swing), 0});
}

// Restores the limbs and body position unconditionally, since this clip has no restoreOnExit
// switch.
void WalkCycleClip::Exit(const ClipContext& ctx) {
    for (size_t i = 0; i < _limbNodes.size(); ++i)
        if (_limbNodes[i]) _limbNodes[i]->SetLocalRotation(_limbBase[i]);
    ctx.target.SetLocalPosition(_basePosition);
}

void FadeClip::DescribeFields(FieldVisitor& f) {
    f("from", from);
    f("to", to);
    f("duration", duration);
    f("ease", ease);
}

namespace {
// Visits the node's own components first, then recurses, so nested hooks receive the same alpha
// and not a product of their parents' values.
void ApplyAlpha(Node& node, float alpha) {
    for (const auto& c : node.Components())
        if (auto* hook = dynamic_cast<IAnimatedAlpha*>(c.get())) hook->SetAnimatedAlpha(alpha);
    for (size_t i = 0; i < node.ChildCount(); ++i) ApplyAlpha(*node.Child(i), alpha);
}
} // namespace

// Hooks are looked up again on every sample, so nodes added during the fade are included.
void FadeClip::Sample(const ClipContext& ctx) {
    ApplyAlpha(ctx.target, math::Lerp(from, to, Ease(ease, Progress(ctx.time, duration))));
}

} // namespace engine
