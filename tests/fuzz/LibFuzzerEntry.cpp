// libFuzzer entry for one target, chosen at build time (OMBREK_FUZZ_FUNCTION).

#include "FuzzTargets.h"

#include <juce_events/juce_events.h>

extern "C" int LLVMFuzzerInitialize (int*, char***)
{
    static juce::ScopedJuceInitialiser_GUI framework;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    return OMBREK_FUZZ_FUNCTION (data, size);
}
