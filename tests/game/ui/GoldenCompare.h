#pragma once
// Comparing a region of a rendered frame with a committed picture
// (tests/data/golden/<name>.png). DRILL_UPDATE_GOLDEN=1 writes a new picture
// after an intended change of the look; look at it before committing.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/render/Image.h"
#include "engine/ui/UiRect.h"

namespace golden {

using engine::Image;
using engine::UiRect;
using engine::Vec2;

inline Image Crop(const Image& from, const UiRect& r) {
    Image out;
    const int x0 = std::max(0, int(r.min.x)), y0 = std::max(0, int(r.min.y));
    const int x1 = std::min(from.width, int(r.Max().x)), y1 = std::min(from.height, int(r.Max().y));
    out.width = std::max(0, x1 - x0);
    out.height = std::max(0, y1 - y0);
    out.rgba.resize(size_t(out.width) * out.height * 4);
    for (int y = 0; y < out.height; ++y)
        std::copy_n(&from.rgba[(size_t(y0 + y) * from.width + x0) * 4], size_t(out.width) * 4, &out.rgba[size_t(y) * out.width * 4]);
    return out;
}

// Box-filtered to 1/k size: edge anti-aliasing differs between rasteriser
// versions and MSAA settings, a moved or recoloured element does not.
inline Image Shrink(const Image& from, int k) {
    Image out;
    out.width = from.width / k;
    out.height = from.height / k;
    out.rgba.resize(size_t(out.width) * out.height * 4);
    for (int y = 0; y < out.height; ++y)
        for (int x = 0; x < out.width; ++x)
            for (int c = 0; c < 4; ++c) {
                int sum = 0;
                for (int dy = 0; dy < k; ++dy)
                    for (int dx = 0; dx < k; ++dx) sum += from.rgba[(size_t(y * k + dy) * from.width + x * k + dx) * 4 + c];
                out.rgba[(size_t(y) * out.width + x) * 4 + c] = uint8_t(sum / (k * k));
            }
    return out;
}

// Compares `actual` inside `region` (window pixels) with the golden picture `name`.
inline void ExpectLikeGolden(const Image& actual, const UiRect& region, const std::string& name) {
    std::string error;
    const std::string golden = std::string(DRILL_TEST_DATA_DIR) + "/golden/" + name + ".png";
    if (std::getenv("DRILL_UPDATE_GOLDEN")) {
        ASSERT_TRUE(engine::WritePng(golden, actual, &error)) << error;
        GTEST_SKIP() << "wrote " << golden;
    }
    Image expected;
    ASSERT_TRUE(engine::ReadPng(golden, expected, &error)) << error << " (DRILL_UPDATE_GOLDEN=1 writes it)";
    ASSERT_EQ(expected.width, actual.width);
    ASSERT_EQ(expected.height, actual.height);
    Image diff;
    const engine::ImageDifference d =
        engine::CompareImages(Shrink(Crop(expected, region), 4), Shrink(Crop(actual, region), 4), 12, &diff);
    ASSERT_TRUE(d.sameSize);
    const int64_t allowed = int64_t(region.size.x * region.size.y) / 16 / 200;
    if (d.pixelsOverThreshold > allowed) {
        const auto out = std::filesystem::current_path();
        engine::WritePng((out / (name + "-actual.png")).string(), actual);
        FAIL() << d.pixelsOverThreshold << " pixels of the shrunk region differ by more than 12 (allowed " << allowed
               << ", max delta " << d.maxChannelDelta << "); see " << (out / (name + "-actual.png")).string();
    }
}

} // namespace golden
