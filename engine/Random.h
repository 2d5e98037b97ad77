#pragma once

#include <cstdint>

// The engine's random generators: xorshift32 states seeded through a MurmurHash3 finaliser.

inline uint32_t xorshift32Step(uint32_t& state)
{
    uint32_t x = state;
    x ^= x << 13;
    x ^= x >> 17;
    x ^= x << 5;
    state = x;
    return x;
}

// One step, then the top 24 bits as a value in [0, 1 - 2^-24].
inline float randomDraw(uint32_t& state)
{
    return static_cast<float>(xorshift32Step(state) >> 8) * 5.96046448e-08f;
}

inline float bipolarDraw(uint32_t& state)
{
    return 2.0f * randomDraw(state) - 1.0f;
}

inline uint32_t seedState(uint32_t s)
{
    uint32_t h = s + 0x9E3779B9u;
    h ^= h >> 16;
    h *= 0x85EBCA6Bu;
    h ^= h >> 13;
    h *= 0xC2B2AE35u;
    h ^= h >> 16;
    if (h == 0)
        h = 1;
    for (int i = 0; i < 4; ++i)
        xorshift32Step(h);
    return h;
}
