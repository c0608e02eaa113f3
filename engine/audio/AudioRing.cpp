/*
 * Passes samples from one writing thread to one reading thread without locks. The two counters are
 * running totals that are not wrapped to the buffer size: their difference is the number of
 * samples waiting, and their low bits select the slot.
 */
#include "engine/audio/AudioRing.h"

#include <algorithm>

namespace engine {

namespace {
// The mask only works for powers of two: a request for 5 becomes 8, and mask 7 keeps the low three
// bits.
std::size_t NextPowerOfTwo(std::size_t v) {
    std::size_t p = 1;
    while (p < v) p <<= 1;
    return p;
}
} // namespace

AudioRing::AudioRing(std::size_t capacity)
    : _buffer(NextPowerOfTwo(std::max<std::size_t>(capacity, 2)), 0.0f), _mask(_buffer.size() - 1) {}

std::size_t AudioRing::Ready() const {
    return std::size_t(_written.load(std::memory_order_acquire) - _read.load(std::memory_order_acquire));
}

std::size_t AudioRing::FreeSpace() const { return _buffer.size() - Ready(); }

std::size_t AudioRing::Write(const float* samples, std::size_t count) {
    const uint64_t w = _written.load(std::memory_order_relaxed);
    const uint64_t r = _read.load(std::memory_order_acquire);
    const std::size_t n = std::min(count, _buffer.size() - std::size_t(w - r));
    for (std::size_t i = 0; i < n; ++i) _buffer[(w + i) & _mask] = samples[i];
    // Published only after the copy, so a reader that sees the new total also sees the samples.
    _written.store(w + n, std::memory_order_release);
    return n;
}

std::size_t AudioRing::Read(float* out, std::size_t count) {
    const uint64_t r = _read.load(std::memory_order_relaxed);
    const uint64_t w = _written.load(std::memory_order_acquire);
    const std::size_t n = std::min(count, std::size_t(w - r));
    for (std::size_t i = 0; i < n; ++i) out[i] = _buffer[(r + i) & _mask];
    std::fill(out + n, out + count, 0.0f);
    // Frees the slots only once they are copied out, and advances by n so the padded silence is
    // not counted as consumed.
    _read.store(r + n, std::memory_order_release);
    return n;
}

} // namespace engine
