#pragma once
// Easing curves (Robert Penner's), mapping linear progress 0..1 to eased progress.
// In/Out/InOut name where the curve is slow: at the start, the end, or both.
#include <cstdint>

namespace engine {

enum class EEase : int32_t {
    Linear = 0,
    InSine = 1,
    OutSine = 2,
    InOutSine = 3,
    InQuad = 4,
    OutQuad = 5,
    InOutQuad = 6,
    InCubic = 7,
    OutCubic = 8,
    InOutCubic = 9,
    InBack = 10,
    OutBack = 11,
    InOutBack = 12,
    OutBounce = 13,
    OutElastic = 14,
};

// Eased progress for t in [0, 1] (t is clamped). Back and elastic curves overshoot.
float Ease(EEase ease, float t);

template <class T> struct EnumInfo;
template <> struct EnumInfo<EEase> {
    static constexpr const char* names[] = {"Linear",    "InSine",    "OutSine",    "InOutSine", "InQuad",
                                            "OutQuad",   "InOutQuad", "InCubic",    "OutCubic",  "InOutCubic",
                                            "InBack",    "OutBack",   "InOutBack",  "OutBounce", "OutElastic"};
    static constexpr int32_t values[] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14};
};

} // namespace engine
