#include "FuzzTargets.h"
#include "FuzzInput.h"

#include "Partials.h"

#include <cmath>

int fuzzPartials (const uint8_t* data, size_t size)
{
    FuzzInput in (data, size);

    while (! in.empty())
    {
        const float mapx = in.anyFloat();
        const float mapy = in.anyFloat();
        const auto tuning = static_cast<int> (in.u32());
        const auto body = static_cast<int> (in.u32());

        const PartialSet set = computePartials (mapx, mapy, tuning, body);

        // The editor draws these and the engine tunes by them: whatever the
        // inputs, they must stay usable numbers.
        for (int k = 0; k < 6; ++k)
        {
            FUZZ_CHECK (std::isfinite (set.ratio[k]));
            FUZZ_CHECK (std::isfinite (set.amp[k]));
        }
    }

    return 0;
}
