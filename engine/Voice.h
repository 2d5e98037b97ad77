#pragma once

#include "SvfSection.h"

#include <cstdint>

class KnockEngine;

// One voice slot: six stereo two-pole resonators struck by a contact pulse and a noise burst,
// plus the thump sine, FM click, comb pair, dust burst and swell noise that follow them.
// Channel index 0 is left, 1 is right. Holds no heap memory: the comb lines live inside.
struct Voice
{
    static constexpr int modeCount = 6;
    static constexpr int combCapacity = 2048;

    uint8_t active = 0;
    uint8_t releasing = 0;
    float releaseGain = 1.0f;
    float releaseStep = 0.0f;
    uint32_t serial = 0;
    int32_t age = 0;
    int32_t quietRun = 0;
    int32_t contactSamples = 1;
    int32_t noiseSamples = 1;
    float contactAmp = 0.0f;
    float noiseAmp = 0.0f;
    int32_t bouncesLeft = 0;
    int32_t bounceSpacing = 1;
    int32_t bounceStart = 0;
    float bounceGain = 1.0f;
    float thumpAmp = 0.0f;
    float thumpDecay = 0.0f;
    float thumpPhase = 0.0f;
    float thumpInc = 0.0f;
    float thumpGlide = 1.0f;
    float thumpGlideCoef = 1.0f;
    float y1[2][modeCount] = {};
    float y2[2][modeCount] = {};
    float gain[2][modeCount] = {};
    float b1[2][modeCount] = {};
    float b2[2][modeCount] = {};
    float modeFreq[modeCount] = {};
    float modeAmp[modeCount] = {};
    float modeRadius[modeCount] = {};
    float detuneHz = 0.0f;
    float dropDepth = 0.0f;
    float dropEnv = 0.0f;
    float dropDecay = 0.0f;
    int32_t dropCountdown = 0;
    float fmCarrierInc = 0.0f;
    float fmModInc = 0.0f;
    float fmCarrierPhase = 0.0f;
    float fmModPhase = 0.0f;
    float fmIndex = 0.0f;
    float fmIndexDecay = 0.0f;
    float fmAmp = 0.0f;
    float fmAmpDecay = 0.0f;
    float dustAmp = 0.0f;
    int32_t dustSamples = 1;
    SvfSection dustFilter;
    float swellAmp = 0.0f;
    int32_t swellStart = 0;
    int32_t swellSamples = 1;
    SvfSection swellFilter;
    float combL[combCapacity] = {};
    float combR[combCapacity] = {};
    int32_t combLenL = 1;
    int32_t combLenR = 1;
    int32_t combPosL = 0;
    int32_t combPosR = 0;
    float combFeedback = 0.0f;
    float combMix = 0.0f;
    float combLpL = 0.0f;
    float combLpR = 0.0f;
    uint32_t rng = 0x9E3779B9u;

    // Resonator gains and feedback coefficients from the mode frequencies (bent by the pitch
    // drop), amplitudes and radii. Modes at or above 0.45 of the sample rate fall silent.
    void updateModeCoefficients(float sampleRate);

    // Computes one stereo sample and adds it to the sums. Only called for active voices.
    void renderVoice(const KnockEngine& engine, float& sumL, float& sumR);

    // Renders count samples, adding sample k to sumL[k] and sumR[k], exactly as count calls of
    // renderVoice would; stops when the voice ends. The sums must not overlap the voice.
    void renderVoiceRun(const KnockEngine& engine, float* sumL, float* sumR, int count);
};
