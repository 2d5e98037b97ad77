#pragma once

#include <juce_graphics/juce_graphics.h>

// The editor's named colours. Every drawing routine takes its colours from
// here; single-use colours stay next to the code that draws them.
// Rectangles are (x, y, width, height) in the drawing component's own pixels;
// "alpha n" is Colour::withAlpha ((juce::uint8) n), a float alpha goes through
// Colour::withAlpha (float).

inline const juce::Colour pageBackground     { 0xff0e0f11u }; // the page's background
inline const juce::Colour panelFill          { 0xff17181bu }; // rounded panel, text on filled buttons, popup menus
inline const juce::Colour fieldBackground    { 0xff0b0c0du }; // wells: seed box, pad, partials view, combos, editors
inline const juce::Colour lineColour         { 0xff2a2d32u }; // hairlines and rules
inline const juce::Colour controlOutline     { 0xff3a3e45u }; // outlines of read-outs, combos, toggles, knob bodies
inline const juce::Colour textWhite          { 0xfff2f4f6u }; // title, big-knob captions, knob pointers
inline const juce::Colour textLight          { 0xffc9ced3u }; // read-outs, combo and menu texts, small-knob values
inline const juce::Colour textGrey           { 0xff8a9097u }; // subtitle, headings, captions, labels
inline const juce::Colour textDim            { 0xff5e636au }; // steps that are not hits, faint corner names
inline const juce::Colour accentColour       { 0xffffb23fu }; // the amber accent
inline const juce::Colour secondAccentColour { 0xff9fd3e6u }; // the light-blue accent: ring B, blue knobs
