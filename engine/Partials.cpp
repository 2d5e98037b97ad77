#include "Partials.h"

#include "Clamp01.h"

#include <cmath>

namespace
{
// Moves a ratio onto the tuning's grid counted from the note itself; a step of 0 leaves it pure.
float snapRatio(float r, float stepCents)
{
    if (!(stepCents > 0.0f) || !(r > 0.0f))
        return r;
    const float steps = std::round(std::log2(r) * 1200.0f / stepCents);
    return std::exp2(steps * stepCents / 1200.0f);
}
} // namespace

PartialSet computePartials(float mapx, float mapy, int tuning, int body)
{
    const int t = tuning < 0 ? 0 : (tuning > tuningCount - 1 ? tuningCount - 1 : tuning);
    const float step = scaleStepCents[t];
    PartialSet result {};

    if (body >= 1 && body < bodyCount)
    {
        const BodyDef& row = bodyTable[body];
        for (int i = 0; i < 6; ++i)
        {
            result.ratio[i] = snapRatio(row.ratio[i], step);
            result.amp[i] = row.amp[i];
        }
        return result;
    }

    const float x = clamp01(mapx);
    const float y = clamp01(mapy);
    const float w00 = (1.0f - x) * (1.0f - y);
    const float w10 = x * (1.0f - y);
    const float w01 = (1.0f - x) * y;
    const float w11 = x * y;
    const float* const amps = mapCorners;
    const float* const ratios = mapCorners + 24;

    for (int i = 0; i < 6; ++i)
    {
        result.amp[i] = ((w00 * amps[i] + w10 * amps[6 + i]) + w01 * amps[12 + i]) + w11 * amps[18 + i];
        // Blending the logarithms puts a point halfway between two corners at their geometric mean.
        const float logRatio = ((w00 * std::log(ratios[i]) + w10 * std::log(ratios[6 + i]))
                                + w01 * std::log(ratios[12 + i]))
                               + w11 * std::log(ratios[18 + i]);
        result.ratio[i] = snapRatio(std::exp(logRatio), step);
    }
    return result;
}
