#pragma once

// v held to [0, 1]; written so that not-a-number gives 0 instead of passing through.
inline float clamp01(float v)
{
    return v > 0.0f ? (v < 1.0f ? v : 1.0f) : 0.0f;
}
