#pragma once
// The built-in procedural clips, registered by RegisterAnimComponents under the
// names in quotes. Looping clips put their target back on exit; one-shot clips
// (pop, offset, fade) leave it where they ended unless `restoreOnExit` says so.
#include <string>
#include <vector>

#include "engine/anim/AnimationClip.h"
#include "engine/tween/Ease.h"

namespace engine {

// Base pose of a node, captured on state entry.
struct NodePose {
    Vec3 position{0};
    Quat rotation{1, 0, 0, 0};
    Vec3 scale{1};
    void Capture(const Node& n);
    void Apply(Node& n) const;
};

class PoseClip : public AnimationClip {
public:
    void Enter(const ClipContext& ctx) override;
    void Exit(const ClipContext& ctx) override;
    void DescribeFields(FieldVisitor& f) override;

protected:
    explicit PoseClip(bool restore) : restoreOnExit(restore) {}
    NodePose base;
    bool restoreOnExit;
};

// "PopIn": scale from `from` × base up to base over `duration` (OutBack by default).
class PopInClip : public PoseClip {
public:
    PopInClip() : PoseClip(false) {}
    float duration = 0.3f;
    float from = 0;
    EEase ease = EEase::OutBack;
    void DescribeFields(FieldVisitor& f) override;
    float Length() const override { return duration; }
    void Sample(const ClipContext& ctx) override;
};

// "PopOut": scale from base down to `to` × base (InBack by default).
class PopOutClip : public PoseClip {
public:
    PopOutClip() : PoseClip(false) {}
    float duration = 0.3f;
    float to = 0;
    EEase ease = EEase::InBack;
    void DescribeFields(FieldVisitor& f) override;
    float Length() const override { return duration; }
    void Sample(const ClipContext& ctx) override;
};

// "Bounce": hops `height` up along local `axis`, `frequency` hops per second.
class BounceClip : public PoseClip {
public:
    BounceClip() : PoseClip(true) {}
    float height = 0.25f;
    float frequency = 2;
    Vec3 axis{0, 1, 0};
    void DescribeFields(FieldVisitor& f) override;
    void Sample(const ClipContext& ctx) override;
};

// "Pulse": scale breathes by ±`amplitude`, `frequency` beats per second.
class PulseClip : public PoseClip {
public:
    PulseClip() : PoseClip(true) {}
    float amplitude = 0.1f;
    float frequency = 1.5f;
    void DescribeFields(FieldVisitor& f) override;
    void Sample(const ClipContext& ctx) override;
};

// "Spin": turns about local `axis` at `degreesPerSecond`.
class SpinClip : public PoseClip {
public:
    SpinClip() : PoseClip(true) {}
    Vec3 axis{0, 1, 0};
    float degreesPerSecond = 180;
    void DescribeFields(FieldVisitor& f) override;
    void Sample(const ClipContext& ctx) override;
};

// "Shake": jitters the position by `amplitude`, scaled by the float parameter
// `amplitudeParameter` when set (the drill's "heatLevel").
class ShakeClip : public PoseClip {
public:
    ShakeClip() : PoseClip(true) {}
    float amplitude = 0.05f;
    float frequency = 25;
    std::string amplitudeParameter;
    void DescribeFields(FieldVisitor& f) override;
    void Sample(const ClipContext& ctx) override;
};

// "Offset": moves the local position by `offset` over `duration`.
class OffsetClip : public PoseClip {
public:
    OffsetClip() : PoseClip(false) {}
    Vec3 offset{0};
    float duration = 0.3f;
    EEase ease = EEase::InOutSine;
    void DescribeFields(FieldVisitor& f) override;
    float Length() const override { return duration; }
    void Sample(const ClipContext& ctx) override;
};

// "Shatter": every child of the target flies outward from the target's centre by
// `distance`, tumbling by `spinDegrees` and shrinking to nothing when `shrink`.
class ShatterClip : public AnimationClip {
public:
    float duration = 0.6f;
    float distance = 1.5f;
    float lift = 0.5f; // extra upward throw, peaking halfway
    float spinDegrees = 240;
    bool shrink = true;
    EEase ease = EEase::OutCubic;
    bool restoreOnExit = true;
    void DescribeFields(FieldVisitor& f) override;
    float Length() const override { return duration; }
    void Enter(const ClipContext& ctx) override;
    void Sample(const ClipContext& ctx) override;
    void Exit(const ClipContext& ctx) override;

private:
    std::vector<NodePose> _pieces;
};

// "WalkCycle": swings the `limbs` (paths below the target) about local `axis`,
// neighbours in opposite phase, and bobs the target by `bob`. With
// `speedParameter` the cycle runs at that float parameter's rate (run vs walk).
class WalkCycleClip : public AnimationClip {
public:
    std::vector<std::string> limbs;
    Vec3 axis{1, 0, 0};
    float amplitude = 35; // degrees each way
    float frequency = 1.5f; // steps per second
    float bob = 0.05f;
    std::string speedParameter;
    void DescribeFields(FieldVisitor& f) override;
    void Enter(const ClipContext& ctx) override;
    void Sample(const ClipContext& ctx) override;
    void Skip(const ClipContext& ctx) override;
    bool Integrates() const override { return true; }
    void Exit(const ClipContext& ctx) override;

private:
    void AdvancePhase(const ClipContext& ctx);
    std::vector<Node*> _limbNodes;
    std::vector<Quat> _limbBase;
    Vec3 _basePosition{0};
    float _phase = 0;
    float _lastTime = 0;
};

// "Fade": alpha from `from` to `to` over `duration`, through every IAnimatedAlpha
// in the target's subtree.
class FadeClip : public AnimationClip {
public:
    float from = 0;
    float to = 1;
    float duration = 0.3f;
    EEase ease = EEase::Linear;
    void DescribeFields(FieldVisitor& f) override;
    float Length() const override { return duration; }
    void Sample(const ClipContext& ctx) override;
};

} // namespace engine
