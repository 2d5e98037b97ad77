// A deterministic fuzz driver: feeds one target generated inputs from a fixed
// seed for a bounded time, so a run in CI is repeatable in what it tries first.
//   fuzz_driver <state|process|partials> <seconds> <seed>
// Longer, coverage-guided runs use the libFuzzer build (scripts/fuzz).

#include "FuzzFramework.h"
#include "FuzzTargets.h"

#include "OmbrekProcessor.h"

#include <chrono>
#include <cstring>
#include <random>
#include <string>
#include <vector>

namespace
{
using Target = int (*) (const uint8_t*, size_t);

std::vector<uint8_t> randomBytes (std::mt19937& rng, size_t maxSize)
{
    std::vector<uint8_t> bytes (std::uniform_int_distribution<size_t> (0, maxSize) (rng));
    for (auto& b : bytes)
        b = static_cast<uint8_t> (rng());
    return bytes;
}

// A valid saved state, the seed that the state mutations start from.
std::vector<uint8_t> validState()
{
    OmbrekProcessor processor;
    processor.setCurrentProgram (12);
    processor.parameters.state.setProperty ("lock2", true, nullptr);
    juce::MemoryBlock block;
    processor.getStateInformation (block);
    const auto* begin = static_cast<const uint8_t*> (block.getData());
    return { begin, begin + block.getSize() };
}

std::vector<uint8_t> mutate (std::vector<uint8_t> bytes, std::mt19937& rng)
{
    const int edits = std::uniform_int_distribution<int> (1, 8) (rng);
    for (int e = 0; e < edits && ! bytes.empty(); ++e)
    {
        const auto at = std::uniform_int_distribution<size_t> (0, bytes.size() - 1) (rng);
        switch (rng() % 6)
        {
            case 0: bytes[at] ^= static_cast<uint8_t> (1u << (rng() % 8)); break;
            case 1: bytes.resize (at); break;
            case 2: bytes.insert (bytes.begin() + static_cast<std::ptrdiff_t> (at), static_cast<uint8_t> (rng())); break;
            case 3: bytes.erase (bytes.begin() + static_cast<std::ptrdiff_t> (at)); break;
            case 4: bytes[at] = static_cast<uint8_t> ("<>\"=/ 0-9eE"[rng() % 11]); break;
            default:
                // Rewrite the declared XML length.
                if (bytes.size() >= 8)
                    for (int k = 4; k < 8; ++k)
                        bytes[static_cast<size_t> (k)] = static_cast<uint8_t> (rng());
                break;
        }
    }
    return bytes;
}
} // namespace

int main (int argc, char** argv)
{
    if (argc != 4)
    {
        std::fprintf (stderr, "usage: %s <state|process|partials> <seconds> <seed>\n", argv[0]);
        return 2;
    }

    const std::string name = argv[1];
    const double seconds = std::atof (argv[2]);
    const auto seed = static_cast<std::mt19937::result_type> (std::strtoul (argv[3], nullptr, 10));

    Target target = nullptr;
    size_t maxSize = 0;
    if (name == "state")         { target = fuzzSavedState;   maxSize = 4096; }
    else if (name == "process")  { target = fuzzProcessBlock; maxSize = 1024; }
    else if (name == "partials") { target = fuzzPartials;     maxSize = 4096; }
    else
    {
        std::fprintf (stderr, "unknown target %s\n", name.c_str());
        return 2;
    }

    // Started as the libFuzzer entry starts it, and torn down at exit as there,
    // so that a fault in that teardown fails this run too.
    startFuzzFramework();
    std::mt19937 rng (seed);

    const auto state = name == "state" ? validState() : std::vector<uint8_t>();
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double> (seconds);

    // The empty input and the untouched valid state go first.
    target (nullptr, 0);
    if (! state.empty())
        target (state.data(), state.size());

    long inputs = 2;
    while (std::chrono::steady_clock::now() < deadline)
    {
        const auto bytes = (! state.empty() && rng() % 2 == 0) ? mutate (state, rng) : randomBytes (rng, maxSize);
        target (bytes.data(), bytes.size());
        ++inputs;
    }

    std::printf ("fuzz %s: %ld inputs from seed %u, no failure\n", name.c_str(), inputs, static_cast<unsigned> (seed));
    return 0;
}
