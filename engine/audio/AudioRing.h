#pragma once
// Single-producer, single-consumer ring of mono samples. The main thread mixes
// ahead into it; the audio device's callback only takes what is ready. Neither
// side ever waits for the other: a callback that finds the ring short plays
// silence for the rest, a producer that finds it full mixes less.
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine {

class AudioRing {
public:
    // `capacity` is rounded up to a power of two.
    explicit AudioRing(std::size_t capacity = 8192);

    // Producer side.
    std::size_t FreeSpace() const;
    std::size_t Write(const float* samples, std::size_t count);

    // Consumer side: fills `out` with up to `count` ready samples, the rest with
    // silence; returns how many were real.
    std::size_t Read(float* out, std::size_t count);

    std::size_t Ready() const;
    std::size_t Capacity() const { return _buffer.size(); }

private:
    std::vector<float> _buffer;
    std::size_t _mask;
    std::atomic<uint64_t> _written{0}; // only the producer stores
    std::atomic<uint64_t> _read{0};    // only the consumer stores
};

} // namespace engine
