#pragma once

// A trapezoidal-integrated state-variable filter section (band, low and high outputs).
struct SvfSection
{
    struct Outputs
    {
        float band;
        float low;
        float high;
    };

    float s1 = 0.0f;
    float s2 = 0.0f;
    float a1 = 0.0f;
    float a2 = 0.0f;
    float a3 = 0.0f;
    float k = 1.414f;

    // Cutoff is held between 5 Hz and 0.45 of the sample rate so the prewarp stays finite.
    void setCoefficients(float cutoff, float damping, float sampleRate);

    void clearState()
    {
        s1 = 0.0f;
        s2 = 0.0f;
    }

    Outputs tick(float x)
    {
        const float d = x - s2;
        const float band = a2 * d + a1 * s1;
        const float low = (a2 * s1 + s2) + a3 * d;
        s1 = 2.0f * band - s1;
        s2 = 2.0f * low - s2;
        return { band, low, (x - k * band) - low };
    }

    float tickBand(float x) { return tick(x).band; }
    float tickLow(float x) { return tick(x).low; }
    float tickHigh(float x) { return tick(x).high; }
};
