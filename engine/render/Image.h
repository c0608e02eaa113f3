#pragma once
// An 8-bit RGBA picture in memory (top row first), with PNG reading and writing
// for screenshots and golden-image tests.
#include <cstdint>
#include <string>
#include <vector>

namespace engine {

struct Image {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;

    bool Empty() const { return width <= 0 || height <= 0; }
};

// Return false with a message naming the file when it cannot.
bool WritePng(const std::string& path, const Image& image, std::string* error = nullptr);
bool ReadPng(const std::string& path, Image& out, std::string* error = nullptr);

struct ImageDifference {
    bool sameSize = false;
    int maxChannelDelta = 0;       // largest difference of one channel, 0..255
    double meanChannelDelta = 0;   // average over all channels
    int64_t pixelsOverThreshold = 0;
};

// Compares two images; pixels whose largest channel difference exceeds
// `threshold` are counted, and painted red in `diff` when it is given (the
// rest of `diff` is the expected image, dimmed).
ImageDifference CompareImages(const Image& expected, const Image& actual, int threshold, Image* diff = nullptr);

} // namespace engine
