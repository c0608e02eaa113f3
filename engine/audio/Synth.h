#pragma once
// Building blocks for sound effects made in code: the game ships no sample
// files. Every generator is deterministic (noise comes from a fixed seed) and
// returns mono samples in [-1, 1] at the given rate.
#include <cstdint>
#include <initializer_list>
#include <vector>

namespace engine::synth {

struct Partial {
    float frequency; // Hz
    float amplitude; // relative
};

// A struck tone: partials decaying exponentially (`decay` = seconds to fall to 1/e)
// after a short attack, for `seconds` in all.
std::vector<float> Bell(int rate, std::initializer_list<Partial> partials, float decay, float seconds,
                        float attack = 0.002f);

// A sine whose pitch slides from `from` to `to` Hz, with a smooth rise and fall.
std::vector<float> Sweep(int rate, float from, float to, float seconds);

// A short bright click: a fast-decaying tone with a touch of noise.
std::vector<float> Click(int rate, float frequency, float seconds, uint32_t seed = 1);

// A sustained tone of harmonics 1..`harmonics` (amplitude 1/n) with vibrato,
// `attack` and `release` at its ends.
std::vector<float> Drone(int rate, std::initializer_list<float> fundamentals, int harmonics, float seconds,
                         float attack, float release, float vibratoHz = 5.0f, float vibratoDepth = 0.004f);

// Appends `b` to `a` starting `offsetSeconds` into `a` (mixed where they overlap).
void MixInto(std::vector<float>& a, const std::vector<float>& b, int rate, float offsetSeconds, float gain = 1.0f);

// A soft loop that joins end to start without a click: a slowly breathing chord
// over low surf-like noise. Chord frequencies are snapped so each completes
// whole cycles in `seconds`.
std::vector<float> AmbientLoop(int rate, std::initializer_list<float> chord, float seconds, uint32_t seed = 7);

// Scales the samples so the loudest is `peak`.
void Normalize(std::vector<float>& samples, float peak);

} // namespace engine::synth
