#pragma once
// A procedural clip: animates a node (and its subtree) as a function of the
// state's time. Clips are registered by name (AnimRegistry) and configured by
// their authored fields; each animator gets its own copy.
#include "engine/core/Math.h"

namespace engine {

class Animator;
class FieldVisitor;
class Node;

struct ClipContext {
    Animator& animator;
    Node& target;
    float time;           // seconds in the state, speed applied
    float normalizedTime; // time / state length (not wrapped)
};

class AnimationClip {
public:
    virtual ~AnimationClip() = default;
    virtual void DescribeFields(FieldVisitor&) {}
    // Natural length in seconds; 0 for clips that run as long as their state.
    virtual float Length() const { return 0; }
    // Called when the state is entered, before the first Sample: capture the base pose here.
    virtual void Enter(const ClipContext&) {}
    virtual void Sample(const ClipContext& ctx) = 0;
    // Called instead of Sample while nothing draws the target's subtree: keep up
    // whatever the clip integrates over time, touch no node. A later Sample at
    // the same time must give the pose Sample would have given all along.
    virtual void Skip(const ClipContext&) {}
    // True where Skip has work to do every frame (the clip integrates over time).
    virtual bool Integrates() const { return false; }
    // Called when the state is left (and when the animator is disabled).
    virtual void Exit(const ClipContext&) {}
};

} // namespace engine
