#pragma once

#include <cmath>

// Passes up to 0.7 unchanged and bends everything above it smoothly toward 1.
inline float softClip(float v)
{
    const float magnitude = std::fabs(v);
    if (magnitude <= 0.7f)
        return v;
    const float clipped = 0.7f + 0.3f * std::tanh((magnitude - 0.7f) / 0.3f);
    return v < 0.0f ? -clipped : clipped;
}
