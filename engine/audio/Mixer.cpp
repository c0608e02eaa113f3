/*
 * Sums one-shot voices, a looping bed and a synthesized hum into a mono stream. Play, SetLoop and
 * SetHum only record voices and targets; Mix advances them sample by sample, then applies master
 * gain and the limiter. A SoundId is an index into a list that only grows, so ids held by voices
 * stay valid. Nothing here is synchronized, so all calls belong on one thread.
 */
#include "engine/audio/Mixer.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
constexpr double kTau = 6.283185307179586;
const std::string kNoName;

// Soft limiter: transparent for quiet mixes, never past ±1 for loud ones.
float Limit(float x) { return std::tanh(x); }
} // namespace

Mixer::Mixer(int sampleRate) : _rate(sampleRate > 0 ? sampleRate : kDefaultRate) { _voices.reserve(kMaxVoices); }

// Names are not checked for duplicates: a repeated name gets its own id, but Find keeps returning
// the first.
SoundId Mixer::Register(std::string name, std::vector<float> samples) {
    _sounds.push_back(Sound{std::move(name), std::move(samples), 0});
    return SoundId(_sounds.size() - 1);
}

SoundId Mixer::Find(std::string_view name) const {
    for (std::size_t i = 0; i < _sounds.size(); ++i)
        if (_sounds[i].name == name) return SoundId(i);
    return kNoSound;
}

const std::string& Mixer::NameOf(SoundId id) const {
    return id >= 0 && std::size_t(id) < _sounds.size() ? _sounds[std::size_t(id)].name : kNoName;
}

void Mixer::Play(SoundId id, float gain, float pitch) {
    if (id < 0 || std::size_t(id) >= _sounds.size()) return;
    // Counted before the early return below, so a request with zero gain or an empty buffer still
    // shows in PlayCount.
    ++_sounds[std::size_t(id)].plays;
    if (_sounds[std::size_t(id)].samples.empty() || gain <= 0) return;
    // Voices are appended, so the front one is the oldest.
    if (_voices.size() >= std::size_t(kMaxVoices)) _voices.erase(_voices.begin());
    _voices.push_back(Voice{id, 0.0, std::clamp(pitch, 0.25f, 4.0f), gain});
}

int Mixer::PlayCount(SoundId id) const {
    return id >= 0 && std::size_t(id) < _sounds.size() ? _sounds[std::size_t(id)].plays : 0;
}

void Mixer::SetLoop(SoundId id, float gain) {
    // Asking for the current loop again changes only its gain and playback continues; a different
    // id starts at its first sample and fades in from zero.
    if (id != _loop) {
        _loop = (id >= 0 && std::size_t(id) < _sounds.size()) ? id : kNoSound;
        _loopPosition = 0;
        _loopGain = 0;
    }
    _loopTargetGain = std::max(0.0f, gain);
}

void Mixer::SetHum(float gain, float frequency) {
    _humTargetGain = std::clamp(gain, 0.0f, 1.0f);
    _humTargetFrequency = std::clamp(frequency, 20.0f, 2000.0f);
}

void Mixer::Mix(float* out, int frames) {
    if (frames <= 0) return;
    // About 30 ms to follow a new target.
    const float smooth = 1.0f - std::exp(-1.0f / (0.03f * float(_rate)));
    const std::vector<float>* loop = _loop != kNoSound ? &_sounds[std::size_t(_loop)].samples : nullptr;
    for (int i = 0; i < frames; ++i) {
        float v = 0;
        for (Voice& voice : _voices) {
            const std::vector<float>& s = _sounds[std::size_t(voice.id)].samples;
            const std::size_t at = std::size_t(voice.position);
            // Pitched playback falls between samples, so neighbours are blended: position 10.25
            // takes 75% of sample 10 and 25% of sample 11. The last sample has no neighbour and is
            // used as is.
            if (at + 1 < s.size()) {
                const float frac = float(voice.position - double(at));
                v += voice.gain * (s[at] + (s[at + 1] - s[at]) * frac);
            } else if (at < s.size()) {
                v += voice.gain * s[at];
            }
            voice.position += voice.step;
        }
        // At 44100 Hz the time constant is 1323 samples, after which about 63% of the gap to the
        // target is closed.
        _loopGain += (_loopTargetGain - _loopGain) * smooth;
        if (loop && !loop->empty()) {
            v += _loopGain * (*loop)[std::size_t(_loopPosition)];
            _loopPosition += 1.0;
            if (_loopPosition >= double(loop->size())) _loopPosition = 0;
        }
        _humGain += (_humTargetGain - _humGain) * smooth;
        _humFrequency += (_humTargetFrequency - _humFrequency) * smooth;
        if (_humGain > 1e-4f) {
            _humPhase += kTau * double(_humFrequency) / double(_rate);
            // Removing a whole turn leaves the sine and its harmonics unchanged while keeping the
            // phase small enough for float precision.
            if (_humPhase > kTau) _humPhase -= kTau;
            const float p = float(_humPhase);
            // A few odd harmonics and a flutter: a motor, not a pure tone.
            _flutterPhase += kTau * 11.0 / double(_rate);
            if (_flutterPhase > kTau) _flutterPhase -= kTau;
            const float flutter = 0.85f + 0.15f * float(std::sin(_flutterPhase));
            // The harmonic weights add up to 1 and the flutter stays between 0.7 and 1, so the hum
            // cannot exceed its gain.
            v += _humGain * flutter *
                 (0.6f * std::sin(p) + 0.25f * std::sin(3 * p) + 0.15f * std::sin(5 * p));
        }
        out[i] = _muted ? 0.0f : Limit(_master * v);
    }
    // Finished voices are removed after the block because erasing inside the loop would invalidate
    // its iteration; until then they add nothing.
    _voices.erase(std::remove_if(_voices.begin(), _voices.end(),
                                 [this](const Voice& voice) {
                                     return voice.position >= double(_sounds[std::size_t(voice.id)].samples.size());
                                 }),
                  _voices.end());
}

} // namespace engine
