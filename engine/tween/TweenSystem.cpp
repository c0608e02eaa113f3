/*
 * Manages the life of tween slots and implements the handles and sequences that refer to them. A
 * creation call takes a slot from Allocate, fills in what its kind needs and returns an index with
 * a generation; each handle call looks the slot up again through Find and does nothing if the
 * generation has moved on. Killing only marks the slot and queues it. Cleanup, run at the end of
 * the outermost pass, takes dead indices out of `_live`, drops their callbacks and makes the slots
 * available again.
 */
#include "engine/tween/TweenSystem.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/scene/Node.h"
#include "engine/scene/Component.h"

namespace engine {

// Up to 1024 tweens, the index lists never have to grow.
TweenSystem::TweenSystem() {
    _live.reserve(1024);
    _free.reserve(1024);
    _pendingFree.reserve(1024);
}

TweenSystem::~TweenSystem() = default;

TweenSystem& TweenSystem::Of(World& world) {
    if (auto* s = world.FindSystem<TweenSystem>()) return *s;
    return world.AddSystem(std::make_unique<TweenSystem>(), system_order::Tweens);
}

// Adds whole chunks until `count` slots fit. `_slotCount` stays as it is, so Allocate hands the
// new slots out one by one before it adds a chunk itself.
void TweenSystem::Reserve(size_t count) {
    while (size_t(_chunks.size()) * kChunkSize < count) _chunks.push_back(std::make_unique<Chunk>());
    _live.reserve(count);
    _free.reserve(count);
    _pendingFree.reserve(count);
}

// ---- Slots ------------------------------------------------------------------

TweenSlot* TweenSystem::Find(uint32_t index, uint32_t generation) {
    // Slots from `_slotCount` on have not been handed out, and their chunk may not exist.
    if (index >= _slotCount) return nullptr;
    TweenSlot& s = At(index);
    return s.alive && s.generation == generation ? &s : nullptr;
}

// Prefers a recycled slot and otherwise takes the next unused one. The slot is live at once, and a
// negative duration becomes 0.
uint32_t TweenSystem::Allocate(ETweenKind kind, float duration) {
    uint32_t index;
    if (!_free.empty()) {
        index = _free.back();
        _free.pop_back();
    } else {
        if (_slotCount == _chunks.size() * kChunkSize) _chunks.push_back(std::make_unique<Chunk>());
        index = _slotCount++;
    }
    TweenSlot& s = At(index);
    // Kept across the reset: going back to generation 1 could make an old handle match the new
    // tween.
    const uint32_t generation = s.generation;
    // The callbacks went when the previous occupant died (Cleanup); the path
    // and the entries keep their grown buffers, so reuse allocates nothing.
    static_cast<TweenSlotState&>(s) = TweenSlotState();
    s.children.clear();
    s.generation = generation;
    s.alive = true;
    s.kind = kind;
    s.duration = std::max(0.0f, duration);
    // The default OutQuad would bend a sequence's timeline, so these kinds start out linear. A
    // sequence can still be given an ease, which then warps the time of all its entries.
    if (kind == ETweenKind::Sequence || kind == ETweenKind::Delay || kind == ETweenKind::Callback)
        s.ease = EEase::Linear;
    _live.push_back(index);
    return index;
}

// Tags the tween with its node, so KillTweensOf(&node) finds it. The node's current value is not
// read here but in Capture, after any delay.
TweenHandle TweenSystem::NodeTween(ETweenKind kind, Node& node, float duration) {
    const uint32_t i = Allocate(kind, duration);
    At(i).node = &node;
    At(i).target = &node;
    return Handle(i);
}

// Raising the generation turns every handle inactive immediately. A second kill returns early, so
// an index is queued just once and cannot end up in `_free` twice.
void TweenSystem::KillIndex(uint32_t index) {
    TweenSlot& s = At(index);
    if (!s.alive) return;
    s.alive = false;
    ++s.generation;
    _pendingFree.push_back(index);
    _liveDirty = true;
    // Entries are driven only by their sequence and would otherwise stay alive without ever
    // advancing.
    if (s.kind == ETweenKind::Sequence)
        for (size_t k = 0; k < s.children.size(); ++k) KillIndex(s.children[k].slot);
    // The slot is recycled by the next Update: a callback of this very tween may be running.
}

// Must not run while a loop is walking `_live`, because erasing shifts the positions.
void TweenSystem::Cleanup() {
    if (_liveDirty) {
        // Dead indices leave `_live` before they reach `_free`. Otherwise a reused slot would be
        // listed twice and advance twice per frame.
        _live.erase(std::remove_if(_live.begin(), _live.end(), [this](uint32_t i) { return !At(i).alive; }),
                    _live.end());
        _liveDirty = false;
    }
    for (uint32_t i : _pendingFree) {
        TweenSlot& s = At(i);
        // Callbacks may hold captures with resources; drop them now, not at reuse.
        s.onFloat = nullptr;
        s.onVector = nullptr;
        s.onColor = nullptr;
        s.onUpdate = nullptr;
        s.onStep = nullptr;
        s.onComplete = nullptr;
        s.node = nullptr;
        s.target = nullptr;
        _free.push_back(i);
    }
    _pendingFree.clear();
}

// ---- Creation -----------------------------------------------------------------

TweenHandle TweenSystem::Float(float from, float to, float duration, std::function<void(float)> onValue) {
    // A single number travels in the x component of the Vec4 range.
    const uint32_t i = Allocate(ETweenKind::Float, duration);
    TweenSlot& s = At(i);
    s.from.x = from;
    s.to.x = to;
    s.onFloat = std::move(onValue);
    return Handle(i);
}

TweenHandle TweenSystem::Vector(const Vec3& from, const Vec3& to, float duration,
                                std::function<void(const Vec3&)> onValue) {
    const uint32_t i = Allocate(ETweenKind::Vector, duration);
    TweenSlot& s = At(i);
    s.from = Vec4(from, 0);
    s.to = Vec4(to, 0);
    s.onVector = std::move(onValue);
    return Handle(i);
}

TweenHandle TweenSystem::ColorTo(const Color& from, const Color& to, float duration,
                                 std::function<void(const Color&)> onValue) {
    const uint32_t i = Allocate(ETweenKind::Color, duration);
    TweenSlot& s = At(i);
    s.from = from.ToVec4();
    s.to = to.ToVec4();
    s.onColor = std::move(onValue);
    return Handle(i);
}

// Stores only the destination; the start is wherever the node is when the tween begins to play.
TweenHandle TweenSystem::Move(Node& node, const Vec3& worldTarget, float duration) {
    TweenHandle h = NodeTween(ETweenKind::Move, node, duration);
    At(h._index).to = Vec4(worldTarget, 0);
    return h;
}

TweenHandle TweenSystem::MoveLocal(Node& node, const Vec3& localTarget, float duration) {
    TweenHandle h = NodeTween(ETweenKind::MoveLocal, node, duration);
    At(h._index).to = Vec4(localTarget, 0);
    return h;
}

TweenHandle TweenSystem::Rotate(Node& node, const Quat& worldTarget, float duration) {
    TweenHandle h = NodeTween(ETweenKind::Rotate, node, duration);
    At(h._index).qTo = worldTarget;
    return h;
}

TweenHandle TweenSystem::RotateLocal(Node& node, const Quat& localTarget, float duration) {
    TweenHandle h = NodeTween(ETweenKind::RotateLocal, node, duration);
    At(h._index).qTo = localTarget;
    return h;
}

TweenHandle TweenSystem::RotateBy(Node& node, const Vec3& eulerDegrees, float duration) {
    TweenHandle h = NodeTween(ETweenKind::RotateBy, node, duration);
    At(h._index).byEuler = eulerDegrees;
    return h;
}

TweenHandle TweenSystem::Scale(Node& node, const Vec3& localTarget, float duration) {
    TweenHandle h = NodeTween(ETweenKind::Scale, node, duration);
    At(h._index).to = Vec4(localTarget, 0);
    return h;
}

TweenHandle TweenSystem::Path(Node& node, std::span<const Vec3> points, float duration, EPathSpace space,
                              int resolution) {
    // The node's own position plays no part: once started, the node is placed on the path.
    TweenHandle h = NodeTween(ETweenKind::Path, node, duration);
    TweenSlot& s = At(h._index);
    s.path.AssignPoints(points);
    s.path.SetMode(ESplineMode::CatmullRom);
    s.path.SetResolution(resolution);
    s.space = space;
    return h;
}

// The wait is the tween's duration and the callback sits in `onStep`, so it repeats with loops:
// 0.5 s with SetLoops(4) fires at 0.5, 1, 1.5 and 2 s. A wait of 0 fires once, in the next pass
// that advances it.
TweenHandle TweenSystem::DelayedCall(float seconds, std::function<void()> callback, ETimeMode mode) {
    const uint32_t i = Allocate(ETweenKind::Delay, seconds);
    TweenSlot& s = At(i);
    s.onStep = std::move(callback);
    s.timeMode = mode;
    return Handle(i);
}

// Starts with length 0; AddToSequence and AppendInterval extend it.
Sequence TweenSystem::CreateSequence() {
    const uint32_t i = Allocate(ETweenKind::Sequence, 0);
    return Sequence(this, i, At(i).generation);
}

// Hands a tween over to a sequence at time `start`. From then on Step skips it and RenderSequence
// drives it.
void TweenSystem::AddToSequence(uint32_t seq, TweenHandle tween, float start, bool moveJoinPoint) {
    // An index means nothing in another system, where it would name an unrelated slot.
    TweenSlot* child = tween._system == this ? Find(tween._index, tween._generation) : nullptr;
    if (!child) return; // a finished or killed tween adds nothing
    if (child->parent >= 0 || tween._index == seq || child->kind == ETweenKind::Sequence) {
        Log::Error("A tween can only be added to one sequence, once, and sequences do not nest");
        return;
    }
    child->parent = int32_t(seq);
    child->elapsed = 0;
    child->started = false;
    if (child->loops < 0) child->loops = 1; // an endless entry would never let the sequence end
    TweenSlot& s = At(seq);
    s.children.push_back({tween._index, start});
    // The sequence grows only if the entry ends later: an entry at 1 with delay 0.25 and duration
    // 0.5 makes it at least 1.75 long. The span is read now, so set the entry's delay and loops
    // before adding it.
    s.duration = std::max(s.duration, start + Span(*child));
    if (moveJoinPoint) s.lastStart = start;
}

// ---- Killing ------------------------------------------------------------------

int TweenSystem::KillTweensOf(const void* target, bool complete) {
    // Null is the target of every untagged tween, so it must not match.
    if (!target) return 0;
    int killed = 0;
    // Completing runs callbacks that may start tweens; only the ones alive now are looked at.
    const size_t n = _live.size();
    // Keeps `_live` from being compacted if a completion callback runs a pass, which would
    // invalidate `n` and `k`.
    ++_updating;
    for (size_t k = 0; k < n; ++k) {
        const uint32_t i = _live[k];
        TweenSlot& s = At(i);
        if (!s.alive || s.target != target) continue;
        ++killed;
        // A sequence entry cannot be completed by itself, so it is only killed. After a completion
        // the KillIndex below normally finds the tween dead and does nothing.
        if (complete && s.parent < 0) CompleteIndex(i);
        KillIndex(i);
    }
    --_updating;
    return killed;
}

void TweenSystem::KillAll() {
    for (size_t k = 0; k < _live.size(); ++k) KillIndex(_live[k]);
}

// Killed tweens stay in `_live` until Cleanup, so its size alone would count too many. Sequence
// entries are included.
size_t TweenSystem::ActiveCount() const {
    size_t n = 0;
    for (uint32_t i : _live)
        if (At(i).alive) ++n;
    return n;
}

// Checks both fields: a node tween may have been retagged with SetTarget, and a value tween may be
// tagged with a node it does not move. No callbacks run.
void TweenSystem::OnNodeDestroyed(Node& node) {
    for (size_t k = 0; k < _live.size(); ++k) {
        const uint32_t i = _live[k];
        TweenSlot& s = At(i);
        if (s.alive && (s.node == &node || s.target == &node)) KillIndex(i);
    }
}

// ---- Handles ------------------------------------------------------------------

TweenSlot* TweenHandle::Slot() const { return _system ? _system->Find(_index, _generation) : nullptr; }
bool TweenHandle::IsActive() const { return Slot() != nullptr; }
bool TweenHandle::IsPlaying() const {
    const TweenSlot* s = Slot();
    return s && !s->paused;
}
// Setters write straight into the slot, so they also affect a tween that is already playing.
TweenHandle& TweenHandle::SetEase(EEase ease) {
    if (auto* s = Slot()) s->ease = ease;
    return *this;
}
// The delay is measured against `elapsed`, which counts from creation, not from this call.
TweenHandle& TweenHandle::SetDelay(float seconds) {
    if (auto* s = Slot()) s->delay = std::max(0.0f, seconds);
    return *this;
}
TweenHandle& TweenHandle::SetLoops(int count, ELoopType type) {
    if (auto* s = Slot()) {
        // Any negative count means endless, and 0 is raised to 1.
        s->loops = count < 0 ? -1 : std::max(1, count);
        s->loopType = type;
    }
    return *this;
}
TweenHandle& TweenHandle::SetTimeMode(ETimeMode mode) {
    if (auto* s = Slot()) s->timeMode = mode;
    return *this;
}
TweenHandle& TweenHandle::SetFixedUpdate(bool fixed) {
    if (auto* s = Slot()) s->fixedUpdate = fixed;
    return *this;
}
TweenHandle& TweenHandle::SetTarget(const void* target) {
    if (auto* s = Slot()) s->target = target;
    return *this;
}
TweenHandle& TweenHandle::SetOwner(const Component& owner) {
    // Only the component's id is kept; Step resolves it before each advance.
    if (auto* s = Slot()) s->owner = owner.HandleId();
    return *this;
}
TweenHandle& TweenHandle::OnUpdate(std::function<void()> callback) {
    if (auto* s = Slot()) s->onUpdate = std::move(callback);
    return *this;
}
TweenHandle& TweenHandle::OnStepComplete(std::function<void()> callback) {
    if (auto* s = Slot()) s->onStep = std::move(callback);
    return *this;
}
TweenHandle& TweenHandle::OnComplete(std::function<void()> callback) {
    if (auto* s = Slot()) s->onComplete = std::move(callback);
    return *this;
}
void TweenHandle::Pause() {
    if (auto* s = Slot()) s->paused = true;
}
void TweenHandle::Play() {
    if (auto* s = Slot()) s->paused = false;
}
// Completing runs callbacks that can kill this tween, so the slot is looked up again before the
// kill. For a sequence entry Complete does nothing, and the kill does the work.
void TweenHandle::Kill(bool complete) {
    if (!Slot()) return;
    if (complete) Complete();
    if (Slot()) _system->KillIndex(_index);
}
void TweenHandle::Complete() {
    if (auto* s = Slot(); s && s->parent < 0) _system->CompleteIndex(_index);
}
float TweenHandle::Duration() const {
    const TweenSlot* s = Slot();
    return s ? s->duration : 0.0f;
}
// A sequence entry reports 0, because its time is computed from the sequence and `elapsed` is not
// advanced.
float TweenHandle::Elapsed() const {
    const TweenSlot* s = Slot();
    return s ? s->elapsed : 0.0f;
}

// Starts at the sequence's current end, which includes intervals and inserted entries that run
// longest.
Sequence& Sequence::Append(TweenHandle tween) {
    if (auto* s = Slot()) _system->AddToSequence(_index, tween, s->duration, true);
    return *this;
}
// Starts with the last appended tween and leaves the join point alone, so several joins line up.
// After appending A (1 s) and B (2 s), joined tweens start at 1.
Sequence& Sequence::Join(TweenHandle tween) {
    if (auto* s = Slot()) _system->AddToSequence(_index, tween, s->lastStart, false);
    return *this;
}
Sequence& Sequence::Insert(float at, TweenHandle tween) {
    if (Slot()) _system->AddToSequence(_index, tween, std::max(0.0f, at), false);
    return *this;
}
// Only lengthens the timeline; no slot is used and the join point stays, so a following Join still
// goes with the last appended tween.
Sequence& Sequence::AppendInterval(float seconds) {
    if (auto* s = Slot()) s->duration += std::max(0.0f, seconds);
    return *this;
}
// Placed at the current end, so it adds no length and does not move the join point.
Sequence& Sequence::AppendCallback(std::function<void()> callback) {
    if (auto* s = Slot()) return InsertCallback(s->duration, std::move(callback));
    return *this;
}
Sequence& Sequence::InsertCallback(float at, std::function<void()> callback) {
    if (!Slot()) return *this;
    // The callback is a zero-length entry that RenderSequence fires when time reaches `at`. A time
    // beyond the end extends the sequence to it.
    const uint32_t i = _system->Allocate(ETweenKind::Callback, 0);
    _system->At(i).onComplete = std::move(callback);
    _system->AddToSequence(_index, _system->Handle(i), std::max(0.0f, at), false);
    return *this;
}

} // namespace engine
