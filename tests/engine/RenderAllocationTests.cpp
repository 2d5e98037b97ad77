/*
 * Replaces the global allocation operators so a test can count every heap allocation in the
 * executable while a flag is on. The first test proves the counter sees a direct operator new; the
 * second drives a prepared engine through parameter changes, notes, kicks, releaseAll, sidechain
 * input and reset, and requires a count of zero.
 */
#include "EngineTestSupport.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

// Counts allocations made while a test has switched counting on. Replacing the global
// operators covers every allocation in this executable, including the engine library's.
namespace
{
std::atomic<bool> countingAllocations { false };
std::atomic<int> allocationCount { 0 };

void* countedAllocate(std::size_t size)
{
    if (countingAllocations.load())
        allocationCount.fetch_add(1);
    // A size of 0 is raised to 1 because malloc(0) may return null, which would then be taken as
    // failure and throw.
    if (void* p = std::malloc(size == 0 ? 1 : size))
        return p;
    throw std::bad_alloc();
}
} // namespace

void* operator new(std::size_t size)
{
    return countedAllocate(size);
}

void* operator new[](std::size_t size)
{
    return countedAllocate(size);
}

// Every delete form frees with std::free, matching the malloc in countedAllocate.
void operator delete(void* p) noexcept
{
    std::free(p);
}

void operator delete[](void* p) noexcept
{
    std::free(p);
}

void operator delete(void* p, std::size_t) noexcept
{
    std::free(p);
}

void operator delete[](void* p, std::size_t) noexcept
{
    std::free(p);
}

TEST(RenderAllocation, CounterSeesAllocations)
{
    countingAllocations = true;
    allocationCount = 0;
    void* probe = ::operator new(16); // a direct call, which the compiler may not elide
    countingAllocations = false;
    ::operator delete(probe);
    EXPECT_EQ(allocationCount.load(), 1);
}

TEST(RenderAllocation, RenderAndEventsNeverAllocate)
{
    EngineParams p;
    p.mapx = 0.7f;
    p.mapy = 0.8f; // comb, swell and dust
    p.thump = 1.0f;
    p.wander = 0.5f;
    p.voices = 6;
    p.exciter = 8;
    auto engine = makePreparedEngine(p);
    // Buffers are allocated before counting starts, so only the engine's own work is counted.
    std::vector<float> left(512), right(512), sc(512, 0.0f);
    sc[100] = 1.0f;

    countingAllocations = true;
    allocationCount = 0;
    for (int block = 0; block < 200; ++block)
    {
        // Parameters change every block, so setParams is held to the same no-allocation rule as
        // render.
        p.floor = (block % 2 == 0) ? 200.0f : 400.0f; // floor coefficients recomputed
        p.seed = block / 50;                           // occasional reseed
        engine->setParams(p);
        engine->noteOn(40 + block % 40, 0.9f);
        engine->noteOn(52 + block % 30, 0.6f);
        if (block % 17 == 0)
            engine->noteOn(36, 1.0f);
        if (block % 53 == 0)
            engine->releaseAll();
        engine->render(left.data(), right.data(), 512, (block % 3 == 0) ? sc.data() : nullptr, nullptr);
    }
    engine->reset();
    countingAllocations = false;

    EXPECT_EQ(allocationCount.load(), 0);
    // More than 100 strikes show the loop really scheduled and played hits, so the zero count
    // means something.
    EXPECT_GT(engine->strikeSerial, 100u);
}
