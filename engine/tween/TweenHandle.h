#pragma once
// Weak handle to a tween: an index and a generation. Once the tween completes or
// is killed every copy of the handle turns inactive, and all calls on it do nothing.
// A handle must not outlive its TweenSystem (systems go after every scene).
#include <cstdint>
#include <functional>

#include "engine/tasks/TimeMode.h"
#include "engine/tween/Ease.h"
#include "engine/tween/TweenTypes.h"

namespace engine {

class Component;
class TweenSystem;
struct TweenSlot;

class TweenHandle {
public:
    TweenHandle() = default;

    bool IsActive() const;
    bool IsPlaying() const; // active and not paused
    // Packed (generation << 32 | index); 0 for an empty handle.
    uint64_t Id() const { return _system ? (uint64_t(_generation) << 32) | _index : 0; }
    bool operator==(const TweenHandle& o) const { return Id() == o.Id(); }

    TweenHandle& SetEase(EEase ease);
    TweenHandle& SetDelay(float seconds);
    // count -1 loops forever; 1 plays once.
    TweenHandle& SetLoops(int count, ELoopType type = ELoopType::Restart);
    TweenHandle& SetTimeMode(ETimeMode mode);
    TweenHandle& SetRealTime() { return SetTimeMode(ETimeMode::Real); }
    // Advance in the physics step (fixed 0.02 s) instead of once per frame.
    TweenHandle& SetFixedUpdate(bool fixed = true);
    // Tags the tween for TweenSystem::KillTweensOf; node tweens are tagged with their node.
    TweenHandle& SetTarget(const void* target);
    // Ties the tween to `owner` through its weak handle: once the component is
    // destroyed, or a pooled one starts a new life, the tween is killed without
    // callbacks, so a callback capturing `this` never runs on a dead object.
    // (On a sequence's entry it does nothing: tie the sequence.)
    TweenHandle& SetOwner(const Component& owner);
    TweenHandle& OnUpdate(std::function<void()> callback);
    // End of every loop (and of the last one).
    TweenHandle& OnStepComplete(std::function<void()> callback);
    TweenHandle& OnComplete(std::function<void()> callback);

    void Pause();
    void Play();
    // Kills without callbacks; with complete, jumps to the end first (OnComplete runs).
    void Kill(bool complete = false);
    // Jumps to the end and completes (an endless tween is just killed).
    void Complete();

    float Duration() const;  // one loop, without the delay
    float Elapsed() const;   // since creation, delay included

protected:
    friend class TweenSystem;
    TweenHandle(TweenSystem* system, uint32_t index, uint32_t generation)
        : _system(system), _index(index), _generation(generation) {}
    TweenSlot* Slot() const;

    TweenSystem* _system = nullptr;
    uint32_t _index = 0;
    uint32_t _generation = 0;
};

// A timeline of tweens, intervals and callbacks, played as one tween.
//   auto seq = tweens.CreateSequence();
//   seq.Append(tweens.Move(key, end, 1).SetEase(EEase::InOutCubic))
//      .AppendInterval(1)
//      .Append(tweens.Scale(key, Vec3{0}, 0.5f))
//      .AppendCallback([&] { key.SetActive(false); });
// Entries are owned by the sequence: killing it kills them; their own time mode
// is ignored (the sequence's is used).
class Sequence : public TweenHandle {
public:
    Sequence() = default;

    // After everything so far.
    Sequence& Append(TweenHandle tween);
    // Together with the last appended entry.
    Sequence& Join(TweenHandle tween);
    // At an absolute time of the sequence.
    Sequence& Insert(float at, TweenHandle tween);
    Sequence& AppendInterval(float seconds);
    Sequence& AppendCallback(std::function<void()> callback);
    Sequence& InsertCallback(float at, std::function<void()> callback);

private:
    friend class TweenSystem;
    Sequence(TweenSystem* s, uint32_t i, uint32_t g) : TweenHandle(s, i, g) {}
};

} // namespace engine
