/*
 * Computes whole sample buffers from formulas, with no state kept between calls, so equal
 * arguments and seeds give equal sounds. Each generator derives its length from rate and seconds,
 * then fills the buffer from time zero. Results can be layered with MixInto and scaled with
 * Normalize, which AmbientLoop applies to its own output. The rate must be positive, since it
 * converts sample indexes into seconds.
 */
#include "engine/audio/Synth.h"

#include <algorithm>
#include <cmath>

namespace engine::synth {

namespace {

constexpr float kTau = 6.28318530718f;

// Small LCG: cheap, deterministic, good enough for noise.
struct Noise {
    uint32_t state;
    float Next() {
        // The multiplication relies on unsigned wraparound, which is well defined.
        state = state * 1664525u + 1013904223u;
        // The top 24 bits divided by 2^23 span 0 to just under 2, so the result lies in [-1, 1).
        return float(state >> 8) / float(1u << 23) - 1.0f;
    }
};

std::size_t Frames(int rate, float seconds) { return std::size_t(std::max(0.0f, seconds) * float(rate)); }

// Linear ramps at both ends; where they overlap the smaller value wins. With total 1 and release
// 0.2, t = 0.9 gives 0.5. A zero attack or release skips its ramp and its division.
float Envelope(float t, float total, float attack, float release) {
    float e = 1.0f;
    if (attack > 0 && t < attack) e = t / attack;
    if (release > 0 && t > total - release) e = std::min(e, std::max(0.0f, (total - t) / release));
    return e;
}

} // namespace

std::vector<float> Bell(int rate, std::initializer_list<Partial> partials, float decay, float seconds, float attack) {
    std::vector<float> out(Frames(rate, seconds));
    float norm = 0;
    for (const Partial& p : partials) norm += p.amplitude;
    // With no partials there is nothing to scale by, so the result is silence of the requested
    // length.
    if (norm <= 0) return out;
    for (std::size_t i = 0; i < out.size(); ++i) {
        const float t = float(i) / float(rate);
        float v = 0;
        // Decay depends on the position in the list, not on frequency, so partials need to be
        // listed from low to high. A decay of 0.6 gives 0.6, 0.4 and 0.3 for the first three.
        int k = 0;
        for (const Partial& p : partials) {
            // Higher partials die sooner, as in a struck piece of metal.
            const float d = decay / (1.0f + 0.5f * float(k++));
            v += p.amplitude * std::sin(kTau * p.frequency * t) * std::exp(-t / d);
        }
        out[i] = v / norm * Envelope(t, seconds, attack, 0.01f);
    }
    return out;
}

std::vector<float> Sweep(int rate, float from, float to, float seconds) {
    std::vector<float> out(Frames(rate, seconds));
    float phase = 0;
    for (std::size_t i = 0; i < out.size(); ++i) {
        const float u = out.size() > 1 ? float(i) / float(out.size() - 1) : 0.0f;
        const float f = from + (to - from) * u;
        // The phase is accumulated because the frequency changes. Using sin(kTau * f * t) directly
        // would overshoot: a sweep from 200 to 400 Hz would end at 600.
        phase += kTau * f / float(rate);
        const float env = std::sin(3.14159265f * u); // rises and falls smoothly
        out[i] = std::sin(phase) * env;
    }
    return out;
}

std::vector<float> Click(int rate, float frequency, float seconds, uint32_t seed) {
    std::vector<float> out(Frames(rate, seconds));
    Noise noise{seed};
    for (std::size_t i = 0; i < out.size(); ++i) {
        const float t = float(i) / float(rate);
        // The time constant is a fifth of the length, so the click has decayed to about 0.7% by
        // its end.
        const float env = std::exp(-t / (seconds * 0.2f));
        out[i] = (0.8f * std::sin(kTau * frequency * t) + 0.2f * noise.Next()) * env;
    }
    return out;
}

std::vector<float> Drone(int rate, std::initializer_list<float> fundamentals, int harmonics, float seconds,
                         float attack, float release, float vibratoHz, float vibratoDepth) {
    std::vector<float> out(Frames(rate, seconds));
    // One running phase per harmonic of each fundamental, visited in the same order through k,
    // keeps the waves continuous while the vibrato bends their frequency.
    std::vector<float> phases(fundamentals.size() * std::size_t(std::max(1, harmonics)), 0.0f);
    float norm = 0;
    // Harmonic h has amplitude 1/h, so three harmonics sum to about 1.83 per fundamental; dividing
    // by the total keeps the drone within ±1.
    for (int h = 1; h <= harmonics; ++h) norm += 1.0f / float(h);
    norm *= float(std::max<std::size_t>(1, fundamentals.size()));
    for (std::size_t i = 0; i < out.size(); ++i) {
        const float t = float(i) / float(rate);
        const float wobble = 1.0f + vibratoDepth * std::sin(kTau * vibratoHz * t);
        float v = 0;
        std::size_t k = 0;
        for (float f0 : fundamentals) {
            for (int h = 1; h <= harmonics; ++h, ++k) {
                phases[k] += kTau * f0 * float(h) * wobble / float(rate);
                v += std::sin(phases[k]) / float(h);
            }
        }
        out[i] = v / norm * Envelope(t, seconds, attack, release);
    }
    return out;
}

void MixInto(std::vector<float>& a, const std::vector<float>& b, int rate, float offsetSeconds, float gain) {
    const std::size_t start = Frames(rate, offsetSeconds);
    // Grows `a` when `b` runs past its end and never shortens it, so layers can be added in any
    // order.
    if (a.size() < start + b.size()) a.resize(start + b.size(), 0.0f);
    for (std::size_t i = 0; i < b.size(); ++i) a[start + i] += gain * b[i];
}

std::vector<float> AmbientLoop(int rate, std::initializer_list<float> chord, float seconds, uint32_t seed) {
    const std::size_t n = Frames(rate, seconds);
    std::vector<float> out(n, 0.0f);
    if (n == 0) return out;
    // Taken from the truncated sample count and not from `seconds`, so the cycles below fit the
    // real buffer.
    const float loop = float(n) / float(rate);
    int voice = 0;
    for (float f : chord) {
        // Rounds to a whole number of cycles so the tone meets itself at the seam: 110.3 Hz over 4
        // s is 441.2 cycles, snapped to 441, or 110.25 Hz. At least one cycle is kept.
        const float snapped = std::max(1.0f, std::round(f * loop)) / loop;
        // Each voice breathes at its own whole number of cycles per loop.
        const float breath = float(1 + voice % 3) / loop;
        for (std::size_t i = 0; i < n; ++i) {
            const float t = float(i) / float(rate);
            const float amp = 0.55f + 0.45f * std::sin(kTau * breath * t + float(voice));
            out[i] += amp * std::sin(kTau * snapped * t) / float(chord.size());
        }
        ++voice;
    }
    // Surf: low-passed noise swelling twice per loop. The noise runs `fade`
    // samples past the end and that tail is cross-faded into the start, so the
    // last sample leads straight into the first.
    const std::size_t fade = std::min<std::size_t>(n / 4, std::size_t(rate / 2));
    std::vector<float> surf(n + fade);
    Noise noise{seed};
    float lp = 0;
    for (float& s : surf) {
        // Moves 2% of the way toward each new noise value, which smooths away the high
        // frequencies.
        lp += 0.02f * (noise.Next() - lp);
        s = lp;
    }
    for (std::size_t i = 0; i < fade; ++i) {
        const float w = float(i) / float(fade);
        // At i = 0 the result is entirely surf[n], the value generated right after surf[n - 1], so
        // wrapping around continues the same noise.
        surf[i] = surf[i] * w + surf[n + i] * (1.0f - w);
    }
    for (std::size_t i = 0; i < n; ++i) {
        const float t = float(i) / float(rate);
        const float swell = 0.5f + 0.5f * std::sin(kTau * 2.0f / loop * t);
        out[i] = 0.7f * out[i] + 2.5f * swell * surf[i];
    }
    // The weighted sum has no fixed bound, so it is scaled to a known peak.
    Normalize(out, 1.0f);
    return out;
}

void Normalize(std::vector<float>& samples, float peak) {
    float m = 0;
    for (float s : samples) m = std::max(m, std::fabs(s));
    // A silent or empty buffer has no peak to divide by and is left unchanged.
    if (m <= 0) return;
    // Scales quiet buffers up as well as loud ones down: a peak of 2.5 with target 1 gives 0.4,
    // while 0.5 gives 2.
    const float k = peak / m;
    for (float& s : samples) s *= k;
}

} // namespace engine::synth
