#include "EngineTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

namespace
{
struct Event
{
    int position;
    int note;
    float velocity;
};

// A busy scene: every stage of the voice in use, wander, density, kicks from the note and
// from the sidechain, and several note-ons inside one block.
EngineParams busyParams(int seed)
{
    EngineParams p;
    p.mapx = 0.6f;
    p.mapy = 0.45f;
    p.hammer = 0.8f;
    p.thump = 0.7f;
    p.snap = 0.6f;
    p.drift = 1.0f;
    p.density = 0.7f;
    p.wander = 0.5f;
    p.voices = 4;
    p.seed = seed;
    return p;
}

std::vector<Event> busyEvents()
{
    std::vector<Event> events;
    int position = 0;
    for (int k = 0; k < 160; ++k)
    {
        position += 97 + (k * 389) % 1500;
        const int note = (k % 23 == 0) ? 36 : 40 + (k * 7) % 36;
        events.push_back({ position, note, 0.2f + 0.8f * static_cast<float>((k * 13) % 10) / 10.0f });
    }
    return events;
}

std::vector<float> sidechainBursts(int length)
{
    std::vector<float> sc(static_cast<size_t>(length), 0.0f);
    for (int i = 0; i < length; ++i)
        if (i % 24000 < 300)
            sc[static_cast<size_t>(i)] = (i % 3 == 0) ? 0.8f : -0.5f;
    return sc;
}

// Renders the scene in blocks of blockSize, cut at each event as the processor does.
std::vector<float> renderScene(int seed, int blockSize)
{
    auto engine = makePreparedEngine(busyParams(seed));
    const std::vector<Event> events = busyEvents();
    const int length = events.back().position + 48000;
    const std::vector<float> sc = sidechainBursts(length);
    std::vector<float> left(static_cast<size_t>(length)), right(static_cast<size_t>(length));

    size_t next = 0;
    for (int blockStart = 0; blockStart < length; blockStart += blockSize)
    {
        const int blockEnd = std::min(length, blockStart + blockSize);
        engine->setParams(busyParams(seed));
        int done = blockStart;
        while (true)
        {
            const int until = (next < events.size() && events[next].position < blockEnd) ? events[next].position : blockEnd;
            engine->render(left.data() + done, right.data() + done, until - done, sc.data() + done, nullptr);
            done = until;
            if (until == blockEnd)
                break;
            engine->noteOn(events[next].note, events[next].velocity);
            ++next;
        }
    }
    std::vector<float> out(left);
    out.insert(out.end(), right.begin(), right.end());
    return out;
}
} // namespace

TEST(Determinism, SameSeedAndEventsGiveBitIdenticalOutput)
{
    const std::vector<float> first = renderScene(4471, 512);
    const std::vector<float> second = renderScene(4471, 512);
    ASSERT_EQ(first.size(), second.size());
    EXPECT_EQ(std::memcmp(first.data(), second.data(), first.size() * sizeof(float)), 0);

    // Something was played.
    float peak = 0.0f;
    for (float v : first)
        peak = std::max(peak, std::fabs(v));
    EXPECT_GT(peak, 0.05f);

    // Block size does not matter as long as events land on the same samples.
    const std::vector<float> otherBlocks = renderScene(4471, 97);
    EXPECT_EQ(std::memcmp(first.data(), otherBlocks.data(), first.size() * sizeof(float)), 0);

    // The seed does.
    const std::vector<float> otherSeed = renderScene(4472, 512);
    EXPECT_NE(std::memcmp(first.data(), otherSeed.data(), first.size() * sizeof(float)), 0);
}

TEST(Determinism, ResetReplaysTheSameKnocks)
{
    auto engine = makePreparedEngine(busyParams(99));
    auto play = [&engine]() {
        std::vector<float> out;
        for (int k = 0; k < 8; ++k)
        {
            engine->noteOn(50 + k, 0.9f);
            const std::vector<float> block = renderStereo(*engine, 3000);
            out.insert(out.end(), block.begin(), block.end());
        }
        return out;
    };
    const std::vector<float> first = play();
    engine->reset();
    const std::vector<float> second = play();
    // Serials keep growing across the reset, but the sound depends only on the seed.
    EXPECT_EQ(std::memcmp(first.data(), second.data(), first.size() * sizeof(float)), 0);
}

TEST(Determinism, RunsBetweenEventsMatchOneSampleBlocks)
{
    // In one-sample blocks every voice renders sample by sample; in long blocks each voice
    // renders whole runs between the strikes and sidechain kicks that fall inside the block.
    const std::vector<float> sampleBySample = renderScene(4471, 1);
    const std::vector<float> longBlocks = renderScene(4471, 512);
    ASSERT_EQ(sampleBySample.size(), longBlocks.size());
    EXPECT_EQ(std::memcmp(sampleBySample.data(), longBlocks.data(), longBlocks.size() * sizeof(float)), 0);
}
