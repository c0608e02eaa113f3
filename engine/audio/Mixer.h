#pragma once
// Mixes the game's sounds into mono samples, on the main thread. Sounds are
// registered once as sample buffers and then played by id; one looping bed
// (ambience) and one continuous hum voice (an engine or a drill) follow targets
// that are smoothed per sample, so changing them never clicks. Mixing is
// deterministic and its output is bounded to [-1, 1].
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

using SoundId = int32_t;
inline constexpr SoundId kNoSound = -1;

class Mixer {
public:
    static constexpr int kDefaultRate = 44100;
    static constexpr int kMaxVoices = 24;

    explicit Mixer(int sampleRate = kDefaultRate);

    int SampleRate() const { return _rate; }

    SoundId Register(std::string name, std::vector<float> samples);
    SoundId Find(std::string_view name) const;
    const std::string& NameOf(SoundId id) const;

    // Starts a one-shot. `pitch` scales the playback rate. A full voice list
    // drops its oldest voice. Unknown ids do nothing.
    void Play(SoundId id, float gain = 1.0f, float pitch = 1.0f);
    // How often each sound was asked for since the mixer was made (tests and the debug panel).
    int PlayCount(SoundId id) const;
    int ActiveVoices() const { return int(_voices.size()); }

    // The looping bed; kNoSound stops it.
    void SetLoop(SoundId id, float gain);
    // The hum: a buzzing tone at `frequency` Hz; gain 0 silences it.
    void SetHum(float gain, float frequency);
    float HumGain() const { return _humTargetGain; }
    float HumFrequency() const { return _humTargetFrequency; }

    void SetMuted(bool muted) { _muted = muted; }
    bool IsMuted() const { return _muted; }
    void SetMasterGain(float gain) { _master = gain < 0 ? 0 : gain; }

    // Writes `frames` samples. Muted, it still advances the voices, so a sound
    // that started while muted is not heard late.
    void Mix(float* out, int frames);

private:
    struct Sound {
        std::string name;
        std::vector<float> samples;
        int plays = 0;
    };
    struct Voice {
        SoundId id;
        double position;
        float step;
        float gain;
    };

    int _rate;
    std::vector<Sound> _sounds;
    std::vector<Voice> _voices;
    SoundId _loop = kNoSound;
    double _loopPosition = 0;
    float _loopGain = 0, _loopTargetGain = 0;
    float _humGain = 0, _humTargetGain = 0;
    float _humFrequency = 80, _humTargetFrequency = 80;
    double _humPhase = 0;
    double _flutterPhase = 0;
    bool _muted = false;
    float _master = 0.8f;
};

} // namespace engine
