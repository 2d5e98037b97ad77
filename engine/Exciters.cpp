/*
 * Turns the hammer knob and the chosen exciter into a strike's contact time, noise share and
 * bounces. The knob blends linearly between neighbouring hammer points, and exciters 1..9 replace
 * that blend with their table row; brightness shortens the contact either way.
 */
#include "Exciters.h"

#include "Clamp01.h"

const ExciterDef exciterTable[exciterCount] = {
    { "HAMMARE", 0.0f, 0.0f, 0, 0.0f },
    { "GUMMI", 6.0f, 0.0f, 0, 0.0f },
    { "FILT", 10.0f, 0.05f, 0, 0.0f },
    { "NAGEL", 0.08f, 0.5f, 0, 0.0f },
    { "BORSTE", 15.0f, 1.0f, 0, 0.0f },
    { "STEN", 1.2f, 0.35f, 0, 0.0f },
    { "PINNE", 0.4f, 0.1f, 0, 0.0f },
    { "FINGER", 3.0f, 0.15f, 0, 0.0f },
    { "STUDS", 0.3f, 0.05f, 3, 38.0f },
    { "SKRAP", 30.0f, 1.0f, 0, 0.0f },
};

const char* const hammerNames[hammerPointCount] = { "TRÄ", "BAKELIT", "STÅL", "LUFT" };
const float hammerContactMs[hammerPointCount] = { 2.0f, 0.6f, 0.15f, 4.0f };
const float hammerNoise[hammerPointCount] = { 0.0f, 0.15f, 0.0f, 1.0f };

const char* const materialNames[materialCount] = { "TRÄ", "KERAMIK", "METALL", "GLAS" };

ExcitationShape shapeExcitation(float hammer, int exciter, float br, float sampleRate)
{
    // 2.999 rather than 3, so the knob ends just short of the last point.
    const float h = clamp01(hammer) * 2.999f;
    // A hammer of 0.5 gives h 1.4995, so i is 1 and f is 0.4995, and the contact falls about
    // halfway from 0.6 ms to 0.15 ms. Because i is at most 2, i + 1 stays inside the arrays.
    const int i = static_cast<int>(h);
    const float f = h - static_cast<float>(i);

    ExcitationShape shape;
    shape.contactMs = ((hammerContactMs[i + 1] - hammerContactMs[i]) * f + hammerContactMs[i]) * (1.5f - br);
    shape.noise = (hammerNoise[i + 1] - hammerNoise[i]) * f + hammerNoise[i];
    shape.bounces = 0;
    shape.bounceSpacing = 1;

    if (exciter >= 1 && exciter < exciterCount)
    {
        const ExciterDef& row = exciterTable[exciter];
        shape.contactMs = (1.4f - 0.79999995f * br) * row.contactMs;
        shape.noise = row.noise;
        shape.bounces = row.bounces;
        // For STUDS at br 0.5 and 48000 Hz, this is 1.0 × 38 ms, or 1824 samples.
        const int32_t spacing = static_cast<int32_t>((1.3f - 0.59999996f * br) * row.spacingMs * 0.001f * sampleRate);
        shape.bounceSpacing = spacing > 1 ? spacing : 1;
    }
    return shape;
}
