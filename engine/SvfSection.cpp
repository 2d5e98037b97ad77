/*
 * Turns a cutoff, damping and sample rate into the coefficients that SvfSection::tick uses.
 */
#include "SvfSection.h"

#include <cmath>

void SvfSection::setCoefficients(float cutoff, float damping, float sampleRate)
{
    // For example, at 48 kHz a 30 kHz cutoff becomes 21.6 kHz.
    const float limited = std::fmax(5.0f, std::fmin(0.45f * sampleRate, cutoff));
    const float g = std::tan(3.1415927f * limited / sampleRate);
    a1 = 1.0f / ((g + damping) * g + 1.0f);
    a2 = a1 * g;
    a3 = a2 * g;
    k = damping;
}
