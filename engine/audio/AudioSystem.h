#pragma once
// The world's sound: a Mixer, and an output device fed through an AudioRing.
// Each frame (after the updates) the mixer tops the ring up to a little ahead of
// what the device has played, so the device callback never waits and never
// mixes. Headless runs add no output and mix nothing; without this system in
// the world, sound calls find nothing and do nothing.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/AudioRing.h"
#include "engine/audio/Mixer.h"
#include "engine/scene/World.h"

namespace engine {

// A device that plays what the ring holds. It must only read from the ring in
// its own thread.
class IAudioOutput {
public:
    virtual ~IAudioOutput() = default;
    // Starts playback; false (with a reason) when there is no device.
    virtual bool Start(AudioRing& ring, int sampleRate, std::string* error) = 0;
    virtual void Stop() = 0;
};

class AudioSystem : public WorldSystem {
public:
    static constexpr int kOrder = 900; // after tweens and animators: sounds of this frame are queued

    // `output` may be null: the mixer then runs only when Pump is called (tests).
    explicit AudioSystem(std::unique_ptr<IAudioOutput> output = nullptr, float aheadSeconds = 0.08f);
    ~AudioSystem() override;

    static AudioSystem* Find(World& world) { return world.FindSystem<AudioSystem>(); }
    // Plays a registered sound by name, if the world has sound and the name is
    // known: gameplay code calls this without caring whether anyone listens.
    static void PlayCue(World& world, std::string_view name, float gain = 1.0f, float pitch = 1.0f);

    Mixer& GetMixer() { return _mixer; }
    bool HasOutput() const { return _started; }
    void SetMuted(bool muted) { _mixer.SetMuted(muted); }
    bool IsMuted() const { return _mixer.IsMuted(); }

    void PostUpdate(World& world) override;
    // Mixes until the ring holds `aheadSeconds` of sound; returns samples mixed.
    std::size_t Pump();
    AudioRing& Ring() { return _ring; }

private:
    Mixer _mixer;
    AudioRing _ring;
    std::unique_ptr<IAudioOutput> _output;
    std::size_t _ahead;
    std::vector<float> _scratch;
    bool _started = false;
};

} // namespace engine
