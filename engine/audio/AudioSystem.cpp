/*
 * Keeps the device's ring supplied with mixed sound. The constructor starts the output, and
 * PostUpdate pumps only if that start succeeded; each pump mixes just the shortfall into a scratch
 * buffer and copies it to the ring.
 */
#include "engine/audio/AudioSystem.h"

#include <algorithm>
#include <string>

#include <fmt/format.h>

#include "engine/core/Log.h"

namespace engine {

AudioSystem::AudioSystem(std::unique_ptr<IAudioOutput> output, float aheadSeconds)
    : _ring(std::size_t(Mixer::kDefaultRate) / 2), _output(std::move(output)) {
    // At 44100 Hz, 0.08 s is about 3528 samples. The cap keeps the target reachable.
    _ahead = std::min(_ring.Capacity(), std::size_t(std::max(0.01f, aheadSeconds) * float(_mixer.SampleRate())));
    _scratch.resize(_ring.Capacity());
    if (_output) {
        std::string error;
        _started = _output->Start(_ring, _mixer.SampleRate(), &error);
        if (!_started) Log::Info(fmt::format("No sound: {}", error));
    }
}

// Stops the device while the ring it reads from still exists.
AudioSystem::~AudioSystem() {
    if (_output && _started) _output->Stop();
}

void AudioSystem::PlayCue(World& world, std::string_view name, float gain, float pitch) {
    if (AudioSystem* audio = Find(world)) {
        Mixer& mixer = audio->GetMixer();
        // An unknown name becomes kNoSound, which Play ignores.
        mixer.Play(mixer.Find(name), gain, pitch);
    }
}

void AudioSystem::PostUpdate(World&) {
    if (_started) Pump();
}

std::size_t AudioSystem::Pump() {
    const std::size_t ready = _ring.Ready();
    if (ready >= _ahead) return 0;
    // With 3000 samples ready and 3528 wanted, 528 are mixed.
    const std::size_t n = std::min(_ahead - ready, _ring.FreeSpace());
    _mixer.Mix(_scratch.data(), int(n));
    _ring.Write(_scratch.data(), n);
    return n;
}

} // namespace engine
