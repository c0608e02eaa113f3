/*
 * Plays an AudioRing through an SDL playback device that runs from a successful Start until Stop.
 * Start keeps a plain pointer to the ring, which must therefore outlive playback, and records each
 * resource it acquires in a member. Stop releases by those members, so it also cleans up a
 * half-finished Start and does nothing when repeated.
 */
#include "engine/platform/SdlAudioOutput.h"

#include <SDL.h>

namespace engine {

SdlAudioOutput::~SdlAudioOutput() { Stop(); }

bool SdlAudioOutput::Start(AudioRing& ring, int sampleRate, std::string* error) {
    Stop();
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        if (error) *error = SDL_GetError();
        return false;
    }
    _subsystem = true;
    _ring = &ring;
    SDL_AudioSpec want{};
    want.freq = sampleRate;
    want.format = AUDIO_F32SYS;
    want.channels = 1;
    want.samples = 512; // ~12 ms per callback at 44.1 kHz
    want.callback = &SdlAudioOutput::Callback;
    want.userdata = this;
    SDL_AudioSpec have{};
    // With no changes allowed, SDL converts to the device's own format, so Callback can rely on
    // mono floats.
    _device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (_device == 0) {
        if (error) *error = SDL_GetError();
        Stop();
        return false;
    }
    SDL_PauseAudioDevice(_device, 0);
    return true;
}

void SdlAudioOutput::Stop() {
    // Closing first ends the callbacks, which run on SDL's own thread and read _ring.
    if (_device != 0) {
        SDL_CloseAudioDevice(_device);
        _device = 0;
    }
    if (_subsystem) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        _subsystem = false;
    }
    _ring = nullptr;
}

void SdlAudioOutput::Callback(void* user, unsigned char* stream, int bytes) {
    auto* self = static_cast<SdlAudioOutput*>(user);
    float* out = reinterpret_cast<float*>(stream);
    const std::size_t count = std::size_t(bytes) / sizeof(float);
    if (self->_ring) self->_ring->Read(out, count);
    else SDL_memset(stream, 0, std::size_t(bytes));
}

} // namespace engine
