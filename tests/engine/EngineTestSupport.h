#pragma once

#include "KnockEngine.h"

#include <memory>
#include <vector>

// The engine object holds ten voices with their comb lines; keep it off the stack.
inline std::unique_ptr<KnockEngine> makePreparedEngine(const EngineParams& p = EngineParams {}, double rate = 48000.0)
{
    auto engine = std::make_unique<KnockEngine>();
    engine->setParams(p);
    engine->prepare(rate);
    return engine;
}

// Renders n samples one call at a time and returns them interleaved as {L, R} pairs.
inline std::vector<float> renderStereo(KnockEngine& engine, int n, const float* scL = nullptr, const float* scR = nullptr)
{
    std::vector<float> left(static_cast<size_t>(n)), right(static_cast<size_t>(n));
    engine.render(left.data(), right.data(), n, scL, scR);
    std::vector<float> out(static_cast<size_t>(2 * n));
    for (int i = 0; i < n; ++i)
    {
        out[static_cast<size_t>(2 * i)] = left[static_cast<size_t>(i)];
        out[static_cast<size_t>(2 * i + 1)] = right[static_cast<size_t>(i)];
    }
    return out;
}

inline void renderSamples(KnockEngine& engine, int n)
{
    float l[512], r[512];
    while (n > 0)
    {
        const int chunk = n < 512 ? n : 512;
        engine.render(l, r, chunk, nullptr, nullptr);
        n -= chunk;
    }
}

inline int activeVoices(const KnockEngine& engine)
{
    int count = 0;
    for (const Voice& v : engine.voiceSlots)
        count += v.active ? 1 : 0;
    return count;
}
