#pragma once
// Tweens: values, node transforms and Catmull-Rom flight paths driven over time
// with eases, loops, sequences and delayed calls. Advanced once per frame after
// the tasks (scaled or real time), or in the physics step when asked.
//
//   auto& tweens = TweenSystem::Of(GetWorld());
//   tweens.Move(*ship, anchor->Position(), distance / speed).SetEase(EEase::InCubic)
//         .OnComplete([this] { _stateMachine->SetTrigger(EGameStatesTrigger::Next); });
//   tweens.Float(0, 1, 0.5f, [this](float t) { Tint(t); }).SetEase(EEase::OutCubic).SetTarget(this);
//   tweens.DelayedCall(3.0f, [this] { ShowHole(); }, ETimeMode::Real);
//   const Vec3 path[] = {start, mid, end};
//   tweens.Path(GetNode(), path, 0.4f, EPathSpace::Local, 10).SetEase(EEase::OutCubic);
//   tweens.KillTweensOf(&GetNode());
//
// Defaults: ease OutQuad, scaled time, played once. Node tweens are tagged with
// their node and are killed when the node is destroyed. A killed tween never
// calls back; creating or killing tweens from inside any callback is safe.
// Once warm (slots and lists grown), advancing allocates nothing.
#include <memory>
#include <span>
#include <vector>

#include "engine/scene/World.h"
#include "engine/tween/TweenHandle.h"
#include "engine/tween/TweenSlot.h"

namespace engine {

class TweenSystem final : public WorldSystem {
public:
    TweenSystem();
    ~TweenSystem() override;

    // The world's tween system, added (at system_order::Tweens) when missing.
    static TweenSystem& Of(World& world);

    // ---- Values -------------------------------------------------------------
    TweenHandle Float(float from, float to, float duration, std::function<void(float)> onValue);
    TweenHandle Vector(const Vec3& from, const Vec3& to, float duration, std::function<void(const Vec3&)> onValue);
    TweenHandle ColorTo(const Color& from, const Color& to, float duration, std::function<void(const Color&)> onValue);

    // ---- Node transforms (start values are read when the tween starts) -----
    TweenHandle Move(Node& node, const Vec3& worldTarget, float duration);
    TweenHandle MoveLocal(Node& node, const Vec3& localTarget, float duration);
    TweenHandle Rotate(Node& node, const Quat& worldTarget, float duration);
    TweenHandle RotateLocal(Node& node, const Quat& localTarget, float duration);
    // Adds `eulerDegrees` about the node's own axes to its local rotation (spins: 360 per turn).
    TweenHandle RotateBy(Node& node, const Vec3& eulerDegrees, float duration);
    TweenHandle Scale(Node& node, const Vec3& localTarget, float duration);
    // Catmull-Rom path through `points` (the first is usually the current position),
    // moving at constant speed along it; `resolution` samples per segment measure it.
    TweenHandle Path(Node& node, std::span<const Vec3> points, float duration, EPathSpace space = EPathSpace::World,
                     int resolution = 10);

    // ---- Timers and timelines -----------------------------------------------
    // Calls `callback` after `seconds`; with SetLoops(-1) it repeats every `seconds`.
    TweenHandle DelayedCall(float seconds, std::function<void()> callback, ETimeMode mode = ETimeMode::Scaled);
    Sequence CreateSequence();

    // ---- Killing --------------------------------------------------------------
    // Kills every tween tagged with `target` (sequence entries included); returns how many.
    int KillTweensOf(const void* target, bool complete = false);
    void KillAll();
    // Running tweens (sequence entries count on their own).
    size_t ActiveCount() const;

    // Advances every tween; World calls it through PostUpdate, benchmarks directly.
    void Update(float scaledDelta, float unscaledDelta);
    // Pre-grows storage for `count` tweens so that creating them allocates no slots.
    void Reserve(size_t count);

    void PostUpdate(World& world) override;
    void FixedStep(World& world) override;
    void OnNodeDestroyed(Node& node) override;

private:
    friend class TweenHandle;
    friend class Sequence;
    static constexpr uint32_t kChunkShift = 8;
    static constexpr uint32_t kChunkSize = 1u << kChunkShift;
    struct Chunk {
        TweenSlot slots[kChunkSize];
    };

    TweenSlot& At(uint32_t index) { return _chunks[index >> kChunkShift]->slots[index & (kChunkSize - 1)]; }
    const TweenSlot& At(uint32_t index) const {
        return _chunks[index >> kChunkShift]->slots[index & (kChunkSize - 1)];
    }
    TweenSlot* Find(uint32_t index, uint32_t generation);
    uint32_t Allocate(ETweenKind kind, float duration);
    TweenHandle Handle(uint32_t index) { return TweenHandle(this, index, At(index).generation); }
    TweenHandle NodeTween(ETweenKind kind, Node& node, float duration);

    void Step(bool fixed, float scaledDelta, float unscaledDelta);
    void Advance(uint32_t index, float dt);
    // Returns false when the tween died in a callback.
    bool Render(uint32_t index, float progress);
    bool RenderSequence(uint32_t index, float time);
    void RenderValue(TweenSlot& s, float progress);
    void Capture(TweenSlot& s);
    void NextLoop(uint32_t index);
    float Span(const TweenSlot& s) const; // one loop of a sequence entry, delay included
    void KillIndex(uint32_t index);
    void CompleteIndex(uint32_t index);
    void AddToSequence(uint32_t seq, TweenHandle tween, float start, bool moveJoinPoint);
    void Cleanup();

    std::vector<std::unique_ptr<Chunk>> _chunks;
    std::vector<uint32_t> _free;
    std::vector<uint32_t> _pendingFree; // killed; recycled once no callback can be running
    std::vector<uint32_t> _live;        // alive slots, sequence entries included
    uint32_t _slotCount = 0;
    int _updating = 0;
    bool _liveDirty = false;
};

} // namespace engine
