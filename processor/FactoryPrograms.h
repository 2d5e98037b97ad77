#pragma once

// The 40 fixed factory programs in four groups of ten. A program sets 16 of the
// 36 parameters; the others (kick note, level, channel, body, exciter, tail,
// floor, voices, thump, wander and the sequencer) keep what the user chose.

#include <array>

inline constexpr int numProgramValues = 16;
inline constexpr int numProgramGroups = 4;

struct FactoryProgram
{
    const char* name;                          // UTF-8, Swedish in both languages
    int group;                                 // 0..3
    std::array<float, numProgramValues> values; // programParameterIds order, own units
};

// The parameters a program sets, in the order of FactoryProgram::values.
inline constexpr std::array<const char*, numProgramValues> programParameterIds {
    "mapx", "mapy", "hammer", "hardness", "snap", "scale", "drift", "lr",
    "material", "dust", "slap", "decay", "density", "seed", "octave", "gate"
};

// Section headings of the program menu, one per group.
inline constexpr std::array<const char*, numProgramGroups> programGroupNames { "TORR", "SNED", "FULL", "KALL" };

// Programs 0-9 are group 0, 10-19 group 1, 20-29 group 2, 30-39 group 3.
extern const std::array<FactoryProgram, 40> factoryPrograms;

constexpr int numFactoryPrograms() noexcept { return 40; }
