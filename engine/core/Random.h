#pragma once
// Seeded random source (xoshiro128**): the same seed gives the same game.
#include <cstdint>

#include "engine/core/Math.h"

namespace engine {

class Random {
public:
    explicit Random(uint64_t seed = 0x5eed);
    void Seed(uint64_t seed);

    uint32_t NextU32();
    // Uniform integer in [minInclusive, maxExclusive); returns min when the range is empty.
    int Range(int minInclusive, int maxExclusive);
    // Uniform float in [minInclusive, maxInclusive].
    float Range(float minInclusive, float maxInclusive);
    // Uniform float in [0, 1], both ends included.
    float Value();
    // Uniform point inside the unit circle.
    Vec2 InsideUnitCircle();
    Vec3 InsideUnitSphere();

private:
    uint32_t _s[4];
};

} // namespace engine
