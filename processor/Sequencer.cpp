#include "Sequencer.h"

#include <cstdint>

bool isEuclideanHit (int steps, int hits, int rotation, int stepIndex) noexcept
{
    if (steps < 1 || hits < 1)
        return false;

    // 64-bit so that extreme indices and rotations cannot overflow.
    const std::int64_t n = steps;
    const std::int64_t k = hits < steps ? hits : steps;
    const std::int64_t p = ((static_cast<std::int64_t> (stepIndex) - rotation) % n + n) % n;
    return (p * k) % n < k;
}

float stepHash (int seed, int stepIndex, int stream) noexcept
{
    std::uint32_t x = static_cast<std::uint32_t> (seed) * 40503u + static_cast<std::uint32_t> (stream) * 97u;
    x ^= static_cast<std::uint32_t> (stepIndex) * 0x9E3779B1u;

    // lowbias32 finaliser
    x ^= x >> 16;
    x *= 0x7FEB352Du;
    x ^= x >> 15;
    x *= 0x846CA68Bu;
    x ^= x >> 16;

    return static_cast<float> (x >> 8) * 5.9604645e-08f;
}
