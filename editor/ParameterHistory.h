#pragma once

// The page's short undo history: snapshots of the parameters that make up a sound.
// pushHistory and recallHistory are members of OmbrekPanel (ParameterHistory.cpp).

#include <array>

// Normalised values (0..1, as the parameters store them) of historyParameterIds, in order.
using HistoryEntry = std::array<float, 32>;

// Level, kick note, MIDI channel and the sequencer switch are left out on purpose:
// going back in the history never changes them.
inline constexpr std::array<const char*, 32> historyParameterIds {
    "mapx", "mapy", "hammer", "hardness", "snap", "scale", "drift", "lr",
    "material", "dust", "slap", "decay", "density", "seed", "octave", "gate",
    "body", "exciter", "tail", "floor", "voices", "thump", "wander", "seqstepsa",
    "seqhitsa", "seqrot", "seqstepsb", "seqhitsb", "seqrate", "seqskew", "seqnote", "seqspread"
};

// The history keeps at most this many entries; the oldest goes first.
inline constexpr int maxHistoryEntries = 8;
