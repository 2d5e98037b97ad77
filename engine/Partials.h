#pragma once

#include <cstdint>

// Six partials of a knock: frequency ratios to the note's frequency and their amplitudes.
struct PartialSet
{
    float ratio[6];
    float amp[6];
};

// One body: a name (UTF-8, also the choice name of "body"), six ratios, six amplitudes and
// how much faster its upper partials die away.
struct BodyDef
{
    const char* name;
    float ratio[6];
    float amp[6];
    float damping;
};

constexpr int bodyCount = 25;
constexpr int tuningCount = 4;

// Row 0 stands for the map; rows 1..24 are the named bodies.
extern const BodyDef bodyTable[bodyCount];

// Amplitudes of the corners (0,0), (1,0), (0,1), (1,1), then their ratios in the same order.
extern const float mapCorners[48];

// Grid step in cents of each tuning: 12-TET, 24-EDO, JUST (no snapping), SLENDRO.
extern const float scaleStepCents[tuningCount];

// The partials for a map point, tuning and body. Pure: reads only its arguments and the
// constant tables, so any thread may call it. A body outside 1..24 takes the map.
PartialSet computePartials(float mapx, float mapy, int tuning, int body);
