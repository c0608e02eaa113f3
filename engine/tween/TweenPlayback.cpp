// The per-frame half of TweenSystem: advancing, loops, sequences, sampling.
// Callbacks may create and kill tweens at any point: slots never move (chunked
// storage) and are recycled only after the pass, so a slot reference stays
// valid, but whether its tween is still alive must be checked after each callback.
#include <algorithm>
#include <climits>

#include "engine/scene/Node.h"
#include "engine/tween/TweenSystem.h"

namespace engine {

void TweenSystem::PostUpdate(World& world) {
    const Time& t = world.GetTime();
    Step(false, t.DeltaTime(), t.UnscaledDeltaTime());
}

// Both clocks get the same fixed delta, so the time mode makes no difference to a fixed-update
// tween.
void TweenSystem::FixedStep(World&) { Step(true, Time::kFixedStep, Time::kFixedStep); }

void TweenSystem::Update(float scaledDelta, float unscaledDelta) { Step(false, scaledDelta, unscaledDelta); }

// `_updating` is a depth count, not a flag: a callback may start another pass, and only the
// outermost one may run Cleanup, which would otherwise shift `_live` under the outer loop.
void TweenSystem::Step(bool fixed, float scaledDelta, float unscaledDelta) {
    ++_updating;
    // Tweens created by callbacks during this pass start advancing next pass.
    const size_t n = _live.size();
    // Goes by position and reads `_live` afresh each time, because a callback that creates a tween
    // can reallocate the vector.
    for (size_t k = 0; k < n; ++k) {
        const uint32_t i = _live[k];
        const TweenSlot& s = At(i);
        // Entries of a sequence are also in `_live`, but their time comes from RenderSequence;
        // advancing them here would play them twice.
        if (!s.alive || s.parent >= 0 || s.paused || s.fixedUpdate != fixed) continue;
        // Generation 0 means no owner was set. The check comes before Advance so that no callback
        // runs once the owner is gone.
        if (s.owner.generation != 0 && !handle_detail::Resolve(s.owner)) {
            KillIndex(i);
            continue;
        }
        Advance(i, s.timeMode == ETimeMode::Real ? unscaledDelta : scaledDelta);
    }
    --_updating;
    if (_updating == 0) Cleanup();
}

// The delay counts once, not per loop: delay 0.5, duration 2 and 3 loops give 6.5 s. An endless
// tween counts as one loop.
float TweenSystem::Span(const TweenSlot& s) const {
    return s.delay + s.duration * float(std::max(1, s.loops));
}

// Moves one top-level tween by `dt`: waits out the delay, captures start values once, plays the
// loop ends that were passed, then either finishes or samples the current loop. The generation is
// remembered so that `dead` also notices a slot that was killed and reused.
void TweenSystem::Advance(uint32_t i, float dt) {
    TweenSlot& s = At(i);
    const uint32_t generation = s.generation;
    auto dead = [&] { return !s.alive || s.generation != generation; };

    s.elapsed += dt;
    if (s.elapsed < s.delay) return;
    if (!s.started) {
        s.started = true;
        Capture(s);
    }
    const float local = s.elapsed - s.delay;
    // A zero-length tween plays once, whatever its loops say: it could never yield.
    const bool instant = s.duration <= 0;
    const int lastLoop = instant ? 0 : (s.loops < 0 ? INT_MAX : s.loops - 1);
    // The epsilon absorbs summed-frame-time drift: 60 frames of 1/60 s end a 1 s tween.
    const float loopsPassed = instant ? float(INT_MAX) : (local + 1e-5f) / s.duration;
    // float(INT_MAX) rounds up to 2^31, which does not fit an int, so the comparison must come
    // before the cast.
    const int loopIndex = loopsPassed >= float(INT_MAX) ? INT_MAX : int(loopsPassed);

    // Catches up after a long frame. With duration 1, 3 loops and local time 2.5, loopIndex is 2:
    // two loop ends are rendered, each with its step callback, and the third loop is then sampled
    // at 0.5. The update callback runs once per Advance, not per skipped loop.
    while (s.completedLoops < std::min(loopIndex, lastLoop)) {
        if (!Render(i, 1.0f) || dead()) return;
        if (s.onStep) {
            s.onStep();
            if (dead()) return;
        }
        NextLoop(i);
    }
    // Passing the last loop renders progress 1 exactly, so the final value does not depend on
    // frame timing.
    if (loopIndex > lastLoop) {
        if (!Render(i, 1.0f) || dead()) return;
        if (s.onUpdate) {
            s.onUpdate();
            if (dead()) return;
        }
        if (s.onStep) {
            s.onStep();
            if (dead()) return;
        }
        // Dead before the call, so the callback sees the tween as finished and may
        // start a new one on the same target.
        std::function<void()> done = std::move(s.onComplete);
        KillIndex(i);
        if (done) done();
        return;
    }
    // The epsilon can start a loop a hair early, making this slightly negative; the clamp holds it
    // at 0.
    const float progress = std::clamp((local - float(loopIndex) * s.duration) / s.duration, 0.0f, 1.0f);
    if (!Render(i, progress) || dead()) return;
    if (s.onUpdate) s.onUpdate();
}

// Odd yoyo loops mirror progress before easing, so the curve itself runs backwards. Returns false
// only when a sequence was killed by one of its entries' callbacks.
bool TweenSystem::Render(uint32_t i, float progress) {
    TweenSlot& s = At(i);
    if (s.loopType == ELoopType::Yoyo && (s.completedLoops & 1)) progress = 1 - progress;
    if (s.kind == ETweenKind::Sequence) return RenderSequence(i, Ease(s.ease, progress) * s.duration);
    RenderValue(s, progress);
    return true;
}

// Samples the entries at an absolute sequence time instead of adding deltas, in the order they
// were added. The liveness test at the top of each round also covers the callbacks of the previous
// round, and the size is read again because a callback may add entries.
bool TweenSystem::RenderSequence(uint32_t index, float time) {
    TweenSlot& seq = At(index);
    const uint32_t generation = seq.generation;
    for (size_t k = 0;; ++k) {
        if (!seq.alive || seq.generation != generation) return false;
        if (k >= seq.children.size()) break;
        // Copied, since a callback that grows `children` would leave a reference dangling.
        const SequenceEntry entry = seq.children[k];
        TweenSlot& c = At(entry.slot);
        if (!c.alive || c.doneInSequence) continue;
        const float ct = time - entry.start;
        if (ct < 0) continue;
        // Start values are taken when time first reaches the entry, so it continues from where
        // earlier entries left the node.
        if (!c.started) {
            c.started = true;
            Capture(c);
        }
        if (c.kind == ETweenKind::Callback) {
            c.doneInSequence = true;
            if (c.onComplete) c.onComplete();
            continue;
        }
        const float span = Span(c);
        // Time past the end is pinned to the span. For delay 0.5, duration 1 and ct 2, the span is
        // 1.5 and local is 1; the loop index is capped at 0 below, so progress is 1 rather than 0
        // of a second loop.
        const float local = std::min(ct, span) - c.delay;
        if (local < 0) continue;
        float progress = 1.0f;
        if (c.duration > 0) {
            const int loops = std::max(1, c.loops);
            const int loop = std::min(int(local / c.duration), loops - 1);
            while (c.completedLoops < loop) NextLoop(entry.slot);
            progress = std::clamp((local - float(loop) * c.duration) / c.duration, 0.0f, 1.0f);
        }
        if (c.loopType == ELoopType::Yoyo && (c.completedLoops & 1)) progress = 1 - progress;
        RenderValue(c, progress);
        if (c.onUpdate) {
            c.onUpdate();
            if (!seq.alive || seq.generation != generation) return false;
        }
        if (ct >= span && c.alive) {
            // Keeps the entry from being sampled and completed again on later frames; NextLoop
            // clears it for the next round.
            c.doneInSequence = true;
            if (c.onComplete) c.onComplete();
        }
    }
    return true;
}

// Only kinds that start from the node's current state are read here. Value tweens got their start
// at creation, and a path uses its own points.
void TweenSystem::Capture(TweenSlot& s) {
    Node* n = s.node;
    if (!n) return;
    switch (s.kind) {
    case ETweenKind::Move: s.from = Vec4(n->Position(), 0); break;
    case ETweenKind::MoveLocal: s.from = Vec4(n->LocalPosition(), 0); break;
    case ETweenKind::Scale: s.from = Vec4(n->LocalScale(), 0); break;
    case ETweenKind::Rotate: s.qFrom = n->Rotation(); break;
    case ETweenKind::RotateLocal:
    case ETweenKind::RotateBy: s.qFrom = n->LocalRotation(); break;
    default: break;
    }
}

// Counts a finished loop and prepares the next. Restart and Yoyo keep a plain tween's range;
// Incremental moves it on, so 10 to 30 becomes 30 to 50.
void TweenSystem::NextLoop(uint32_t i) {
    TweenSlot& s = At(i);
    ++s.completedLoops;
    if (s.kind == ETweenKind::Sequence) {
        // Rewind in reverse so the earliest entry's start values win, as at the first loop.
        for (size_t k = s.children.size(); k-- > 0;) {
            TweenSlot& c = At(s.children[k].slot);
            if (!c.alive) continue;
            // Clearing `started` makes the entry capture the node's current values again instead
            // of being put back to its old start.
            if (s.loopType == ELoopType::Incremental) c.started = false;
            else if (c.started && c.kind != ETweenKind::Callback) RenderValue(c, 0);
            c.doneInSequence = false;
            c.completedLoops = 0;
        }
        return;
    }
    if (s.loopType != ELoopType::Incremental) return;
    switch (s.kind) {
    case ETweenKind::RotateBy: s.qFrom = s.qFrom * math::Euler(s.byEuler); break;
    case ETweenKind::Rotate:
    case ETweenKind::RotateLocal: {
        // The rotation that takes qFrom to qTo, applied once more on top of qTo.
        const Quat delta = s.qTo * glm::inverse(s.qFrom);
        s.qFrom = s.qTo;
        s.qTo = delta * s.qTo;
        break;
    }
    case ETweenKind::Path: break; // a flight path does not continue itself
    default: {
        const Vec4 delta = s.to - s.from;
        s.from = s.to;
        s.to += delta;
        break;
    }
    }
}

// Eases the progress and writes the result to the callback or node. Node kinds use `s.node`
// unchecked, so the tween has to be killed before its node goes away, as OnNodeDestroyed does.
void TweenSystem::RenderValue(TweenSlot& s, float progress) {
    const float e = Ease(s.ease, progress);
    switch (s.kind) {
    case ETweenKind::Float:
        if (s.onFloat) s.onFloat(math::Lerp(s.from.x, s.to.x, e));
        break;
    case ETweenKind::Vector:
        if (s.onVector) s.onVector(Vec3(glm::mix(s.from, s.to, e)));
        break;
    case ETweenKind::Color:
        if (s.onColor) {
            const Vec4 c = glm::mix(s.from, s.to, e);
            s.onColor(Color(c.x, c.y, c.z, c.w));
        }
        break;
    case ETweenKind::Move: s.node->SetPosition(Vec3(glm::mix(s.from, s.to, e))); break;
    case ETweenKind::MoveLocal: s.node->SetLocalPosition(Vec3(glm::mix(s.from, s.to, e))); break;
    case ETweenKind::Scale: s.node->SetLocalScale(Vec3(glm::mix(s.from, s.to, e))); break;
    case ETweenKind::Rotate: s.node->SetRotation(glm::slerp(s.qFrom, s.qTo, e)); break;
    case ETweenKind::RotateLocal: s.node->SetLocalRotation(glm::slerp(s.qFrom, s.qTo, e)); break;
    // Scales the angles instead of using slerp, which takes the shortest arc: 720 degrees really
    // makes two turns.
    case ETweenKind::RotateBy: s.node->SetLocalRotation(s.qFrom * math::Euler(s.byEuler * e)); break;
    case ETweenKind::Path: {
        const Vec3 p = s.path.Point(e);
        if (s.space == EPathSpace::World) s.node->SetPosition(p);
        else s.node->SetLocalPosition(p);
        break;
    }
    case ETweenKind::Delay:
    case ETweenKind::Callback:
    case ETweenKind::Sequence: break;
    }
}

// Finishes a tween by advancing it past its end, so the remaining loops still fire their step
// callbacks. Pausing does not prevent this, as only Step looks at `paused`. Endless tweens and
// sequence entries are killed without callbacks.
void TweenSystem::CompleteIndex(uint32_t i) {
    TweenSlot& s = At(i);
    if (!s.alive) return;
    if (s.loops < 0 || s.parent >= 0) {
        KillIndex(i);
        return;
    }
    // Holds off Cleanup if a callback runs a pass of its own, so this slot is not recycled while
    // Advance still uses it.
    ++_updating;
    const float remaining = Span(s) - s.elapsed;
    Advance(i, std::max(0.0f, remaining) + 1e-3f);
    --_updating;
}

} // namespace engine
