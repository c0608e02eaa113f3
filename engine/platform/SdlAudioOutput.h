#pragma once
// The SDL audio device as an IAudioOutput: mono float samples, pulled by SDL's
// callback straight from the ring (never mixing, never waiting).
#include "engine/audio/AudioSystem.h"

namespace engine {

class SdlAudioOutput : public IAudioOutput {
public:
    ~SdlAudioOutput() override;
    bool Start(AudioRing& ring, int sampleRate, std::string* error) override;
    void Stop() override;

private:
    static void Callback(void* user, unsigned char* stream, int bytes);
    AudioRing* _ring = nullptr;
    unsigned _device = 0;
    bool _subsystem = false;
};

} // namespace engine
