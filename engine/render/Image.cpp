/*
 * Moves RGBA pictures between memory and PNG files through stb, and measures how far two pictures
 * differ. The functions share no state here; the byte count of width * height * 4 ties them
 * together.
 */
#include "engine/render/Image.h"

#include <algorithm>
#include <cstdlib>

// Debian's libstb carries the implementations; no STB_*_IMPLEMENTATION here.
#include <stb_image.h>
#include <stb_image_write.h>

namespace engine {

bool WritePng(const std::string& path, const Image& image, std::string* error) {
    // stb reads width * height * 4 bytes from the bare pointer, so a shorter buffer would be read
    // past its end.
    if (image.Empty() || image.rgba.size() != size_t(image.width) * size_t(image.height) * 4) {
        if (error) *error = path + ": no picture to write";
        return false;
    }
    if (!stbi_write_png(path.c_str(), image.width, image.height, 4, image.rgba.data(), image.width * 4)) {
        if (error) *error = path + ": cannot write the PNG (does the folder exist?)";
        return false;
    }
    return true;
}

bool ReadPng(const std::string& path, Image& out, std::string* error) {
    int w = 0, h = 0, channels = 0;
    // The last argument makes stb deliver four channels whatever the file holds; `channels` gets
    // the file's own count and is not used.
    stbi_uc* data = stbi_load(path.c_str(), &w, &h, &channels, 4);
    if (!data) {
        if (error) *error = path + ": cannot read the PNG (" + (stbi_failure_reason() ? stbi_failure_reason() : "?") + ")";
        return false;
    }
    out.width = w;
    out.height = h;
    out.rgba.assign(data, data + size_t(w) * size_t(h) * 4);
    // stb owns the decoded buffer, so it is freed once the pixels are copied.
    stbi_image_free(data);
    return true;
}

ImageDifference CompareImages(const Image& expected, const Image& actual, int threshold, Image* diff) {
    ImageDifference d;
    d.sameSize = expected.width == actual.width && expected.height == actual.height &&
                 expected.rgba.size() == actual.rgba.size();
    // Returns before `diff` is touched, so on a size mismatch it keeps its old content.
    if (!d.sameSize) return d;
    if (diff) *diff = expected;
    double sum = 0;
    for (size_t p = 0; p < expected.rgba.size(); p += 4) {
        int worst = 0;
        for (size_t c = 0; c < 4; ++c) {
            const int delta = std::abs(int(expected.rgba[p + c]) - int(actual.rgba[p + c]));
            worst = std::max(worst, delta);
            sum += delta;
        }
        d.maxChannelDelta = std::max(d.maxChannelDelta, worst);
        // Strictly greater: with threshold 8, a difference of 8 still passes.
        const bool over = worst > threshold;
        if (over) ++d.pixelsOverThreshold;
        if (diff) {
            uint8_t* px = &diff->rgba[p];
            if (over) {
                px[0] = 255, px[1] = 0, px[2] = 0;
            } else {
                // Dims the expected picture already copied into `diff`: 90 becomes 30.
                for (int c = 0; c < 3; ++c) px[c] = uint8_t(px[c] / 3);
            }
            px[3] = 255;
        }
    }
    d.meanChannelDelta = sum / double(expected.rgba.size());
    return d;
}

} // namespace engine
