#pragma once

// Constant tables of the page's randomiser: the corner weights of the map point,
// each rolled parameter's range at the four corners, the tunings each corner
// prefers, and the ring lengths and step rates the sequence die picks from.
// The operations themselves are members of OmbrekPanel (Randomiser.cpp).

#include <array>
#include <string_view>

// Bilinear weights of the four map corners at the point (x, y); y grows downward.
// Order: TORR (top-left), SNED (top-right), FULL (bottom-left), KALL (bottom-right).
struct CornerWeights
{
    float w00 = 1.0f;
    float w10 = 0.0f;
    float w01 = 0.0f;
    float w11 = 0.0f;

    // x and y are clamped to [0, 1] first; the four weights then sum to 1.
    static CornerWeights atPoint (float x, float y) noexcept
    {
        x = x < 0.0f ? 0.0f : (x > 1.0f ? 1.0f : x);
        y = y < 0.0f ? 0.0f : (y > 1.0f ? 1.0f : y);
        CornerWeights w;
        w.w00 = (1.0f - x) * (1.0f - y);
        w.w10 = x * (1.0f - y);
        w.w01 = (1.0f - x) * y;
        w.w11 = x * y;
        return w;
    }
};

// A low and a high bound per corner, in the corner order of CornerWeights.
struct CornerBounds
{
    float lo00, hi00;
    float lo10, hi10;
    float lo01, hi01;
    float lo11, hi11;
};

struct RolledParameter
{
    std::string_view id;
    CornerBounds bounds;
};

// Normalised bounds of the parameters the seeded and section rolls shape by the map.
inline constexpr std::array<RolledParameter, 9> cornerBoundTable {{
    { "hammer",   { 0.0f,  0.45f, 0.0f, 1.0f,  0.0f,  0.3f, 0.5f,  0.75f } },
    { "hardness", { 0.3f,  0.7f,  0.2f, 0.9f,  0.2f,  0.6f, 0.6f,  1.0f  } },
    { "snap",     { 0.0f,  0.3f,  0.2f, 0.8f,  0.1f,  0.5f, 0.0f,  0.25f } },
    { "drift",    { 0.0f,  0.1f,  0.3f, 0.8f,  0.1f,  0.4f, 0.0f,  0.05f } },
    { "lr",       { 0.0f,  0.2f,  0.1f, 0.6f,  0.1f,  0.4f, 0.3f,  0.8f  } },
    { "material", { 0.0f,  0.4f,  0.1f, 0.6f,  0.0f,  0.3f, 0.6f,  1.0f  } },
    { "dust",     { 0.1f,  0.5f,  0.4f, 0.9f,  0.2f,  0.6f, 0.0f,  0.4f  } },
    { "decay",    { 0.0f,  0.25f, 0.1f, 0.5f,  0.15f, 0.5f, 0.05f, 0.35f } },
    { "slap",     { 0.0f,  0.3f,  0.3f, 0.9f,  0.4f,  0.9f, 0.0f,  0.15f } },
}};

// Hits of eight; the rolled count n becomes the "density" value n * 0.125.
inline constexpr CornerBounds densityCountBounds { 3.0f, 6.0f, 2.0f, 6.0f, 3.0f, 7.0f, 4.0f, 8.0f };

// The bounds of one rolled parameter; asking for an ID outside the table is a programming error.
constexpr const CornerBounds& cornerBoundsFor (std::string_view id) noexcept
{
    for (const auto& p : cornerBoundTable)
        if (p.id == id)
            return p.bounds;
    return cornerBoundTable[0].bounds;
}

// Preference of each corner among the four tunings: one row per "scale" choice
// (12-TET, 24-EDO, JUST, SLENDRO), one column per corner; each column sums to 1.
inline constexpr std::array<std::array<float, 4>, 4> scaleWeights {{
    {{ 0.4f, 0.0f, 0.0f, 0.2f }},
    {{ 0.0f, 0.5f, 0.1f, 0.3f }},
    {{ 0.6f, 0.4f, 0.8f, 0.1f }},
    {{ 0.0f, 0.1f, 0.1f, 0.4f }},
}};

// The sound knobs that the "KLANG" lock protects, in the order they are rolled and nudged.
inline constexpr std::array<const char*, 8> soundKnobIds {
    "hammer", "hardness", "snap", "drift", "lr", "material", "dust", "decay"
};

// Ring lengths of the sequence die (16 listed twice, so it comes up more often).
inline constexpr std::array<int, 10> sequencerStepChoices { 16, 16, 12, 13, 11, 9, 7, 5, 15, 10 };

// "seqrate" choice indices of the sequence die ("1/16" three times).
inline constexpr std::array<int, 8> sequencerRateChoices { 0, 0, 0, 1, 2, 3, 4, 5 };
