#pragma once

// The fuzz targets. Each takes any byte string, returns 0, and aborts the
// process (through FUZZ_CHECK) when the code under test misbehaves.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#define FUZZ_CHECK(condition)                                                           \
    do                                                                                  \
    {                                                                                   \
        if (! (condition))                                                              \
        {                                                                               \
            std::fprintf (stderr, "%s:%d: check failed: %s\n", __FILE__, __LINE__, #condition); \
            std::abort();                                                               \
        }                                                                               \
    } while (false)

// setStateInformation with arbitrary bytes.
int fuzzSavedState (const uint8_t* data, size_t size);

// processBlock driven by arbitrary MIDI, block sizes, parameters and play heads.
int fuzzProcessBlock (const uint8_t* data, size_t size);

// computePartials with any floats and any tuning and body.
int fuzzPartials (const uint8_t* data, size_t size);
