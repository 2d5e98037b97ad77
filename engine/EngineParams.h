#pragma once

#include <cstdint>

// The block of values the engine renders with. The processor fills all 26 before every
// block and the engine copies it whole, so the field order is part of the type.
struct EngineParams
{
    float mapx = 0.32f;      // map X, 0..1
    float mapy = 0.62f;      // map Y, 0..1
    float hammer = 0.25f;    // point on the hammer curves, 0..1
    float hardness = 0.62f;  // strike hardness, 0..1
    float snap = 0.3f;       // pitch-drop amount, 0..1
    int32_t scale = 2;       // tuning index: 0 12-TET, 1 24-EDO, 2 JUST, 3 SLENDRO
    float drift = 0.18f;     // pitch drift, 0..1
    float lr = 0.33f;        // right-channel detune, 0..1
    float material = 0.28f;  // material, 0..1
    float dust = 0.4f;       // dust and swell noise, 0..1
    float slap = 0.45f;      // fixed hit delay, 0..1
    float decay = 0.22f;     // decay, 0..1
    float density = 1.0f;    // share of note-ons kept, 0..1
    int32_t seed = 4471;     // seed of the engine's generator
    int32_t octave = 1;      // octave shift 0..3
    int32_t kicknote = 36;   // MIDI note that acts as a kick
    float gate = 0.35f;      // ghost-gate length, 0..1 of 120 ms
    float output = 0.0f;     // output level in dB
    float tempo = 124.0f;    // host tempo in BPM
    int32_t body = 0;        // 0 = the map, 1..24 = a named body
    int32_t exciter = 0;     // 0..9, 0 = the hammer
    float tail = 0.0f;       // decay multiplier, 0..1
    float floor = 350.0f;    // floor high-pass cutoff in Hz
    int32_t voices = 2;      // voice cap 1..6
    float thump = 0.0f;      // thump level, 0..1
    float wander = 0.0f;     // probability of a random body per strike, 0..1
};

static_assert(sizeof(EngineParams) == 26 * 4, "EngineParams holds 26 four-byte values");
