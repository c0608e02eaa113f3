/*
 * Maps linear progress to eased progress with closed-form curves picked by a switch. No state is
 * kept, and the input is clamped before the switch, so each curve is evaluated only within 0..1.
 */
#include "engine/tween/Ease.h"

#include <cmath>

#include "engine/core/Math.h"

namespace engine {

namespace {
constexpr float kBack = 1.70158f;
constexpr float kBackInOut = kBack * 1.525f;

// Four parabolas of equal steepness, each shifted to its own low point and meeting its neighbour
// at 1. At t = 1/2.75 the first gives 7.5625 / 7.5625 = 1, and the second gives 0.25 + 0.75 = 1.
float OutBounce(float t) {
    constexpr float n = 7.5625f, d = 2.75f;
    if (t < 1 / d) return n * t * t;
    if (t < 2 / d) { t -= 1.5f / d; return n * t * t + 0.75f; }
    if (t < 2.5f / d) { t -= 2.25f / d; return n * t * t + 0.9375f; }
    t -= 2.625f / d;
    return n * t * t + 0.984375f;
}
} // namespace

float Ease(EEase ease, float t) {
    t = math::Clamp01(t);
    switch (ease) {
    case EEase::Linear: return t;
    case EEase::InSine: return 1 - std::cos(t * math::Pi / 2);
    case EEase::OutSine: return std::sin(t * math::Pi / 2);
    case EEase::InOutSine: return -(std::cos(math::Pi * t) - 1) / 2;
    case EEase::InQuad: return t * t;
    case EEase::OutQuad: return 1 - (1 - t) * (1 - t);
    case EEase::InOutQuad: return t < 0.5f ? 2 * t * t : 1 - std::pow(-2 * t + 2, 2.0f) / 2;
    case EEase::InCubic: return t * t * t;
    case EEase::OutCubic: { const float u = 1 - t; return 1 - u * u * u; }
    case EEase::InOutCubic: return t < 0.5f ? 4 * t * t * t : 1 - std::pow(-2 * t + 2, 3.0f) / 2;
    case EEase::InBack: return (kBack + 1) * t * t * t - kBack * t * t;
    case EEase::OutBack: { const float u = t - 1; return 1 + (kBack + 1) * u * u * u + kBack * u * u; }
    case EEase::InOutBack:
        return t < 0.5f ? (std::pow(2 * t, 2.0f) * ((kBackInOut + 1) * 2 * t - kBackInOut)) / 2
                        : (std::pow(2 * t - 2, 2.0f) * ((kBackInOut + 1) * (t * 2 - 2) + kBackInOut) + 2) / 2;
    case EEase::OutBounce: return OutBounce(t);
    case EEase::OutElastic:
        // The formula misses the end slightly: at t = 1 it gives 1 + 0.5 / 1024, about 1.0005, so
        // the ends are returned exactly.
        if (t == 0 || t == 1) return t;
        return std::pow(2.0f, -10 * t) * std::sin((t * 10 - 0.75f) * (2 * math::Pi / 3)) + 1;
    }
    // A value outside the enum plays as linear.
    return t;
}

} // namespace engine
