#pragma once

#include <cstdint>

// One exciter: name (UTF-8, also the choice name of "exciter"), contact time, noise share,
// bounces after the first contact and the time from one contact to the next bounce.
struct ExciterDef
{
    const char* name;
    float contactMs;
    float noise;
    int32_t bounces;
    float spacingMs;
};

constexpr int exciterCount = 10;
constexpr int hammerPointCount = 4;
constexpr int materialCount = 4;

// Row 0 stands for the hammer, whose curves below are used instead of the row.
extern const ExciterDef exciterTable[exciterCount];

// The four points that the hammer knob sweeps through.
extern const char* const hammerNames[hammerPointCount];
extern const float hammerContactMs[hammerPointCount];
extern const float hammerNoise[hammerPointCount];

// Names of the ranges of the continuous material value.
extern const char* const materialNames[materialCount];

// What the strike takes from the exciter: contact time, noise share and the bounce pattern.
struct ExcitationShape
{
    float contactMs;
    float noise;
    int32_t bounces;
    int32_t bounceSpacing; // samples from the first contact to the first bounce, at least 1
};

// The hammer curves at the knob's point, or the exciter row when exciter is 1..9; br is the
// strike's brightness 0..1, which shortens the contact.
ExcitationShape shapeExcitation(float hammer, int exciter, float br, float sampleRate);
