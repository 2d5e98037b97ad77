// libFuzzer entry for one target, chosen at build time (OMBREK_FUZZ_FUNCTION).

#include "FuzzFramework.h"
#include "FuzzTargets.h"

extern "C" int LLVMFuzzerInitialize (int*, char***)
{
    startFuzzFramework();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    return OMBREK_FUZZ_FUNCTION (data, size);
}
