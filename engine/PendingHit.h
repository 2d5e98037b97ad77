#pragma once

#include <cstdint>

// A hit waiting in the engine's queue; due when its wait has counted down to 0 or less.
struct PendingHit
{
    int32_t wait = 0;
    int32_t note = 0;
    float velocity = 0.0f;
};
