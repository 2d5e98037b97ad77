#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

// The 36 parameters in the order the host lists them: IDs, Swedish names,
// ranges, defaults and the texts the host and the knobs show.
juce::AudioProcessorValueTreeState::ParameterLayout createParameterLayout();

// A string decoded from a UTF-8 literal; empty for null.
juce::String fromUtf8 (const char* text);

// Value texts. Each is a pure function of the parameter's value, computed in
// single precision and rounded halves-to-even where it rounds.
juce::String percentValueText (float v);
juce::String hammerValueText (float v);
juce::String snapValueText (float v);
juce::String driftValueText (float v);
juce::String lrValueText (float v);
juce::String materialValueText (float v);
juce::String slapValueText (float v);
juce::String decayValueText (float v);
juce::String densityValueText (float v);
juce::String octaveValueText (int v);
juce::String noteValueText (int v);
juce::String gateValueText (float v);
juce::String channelValueText (int v);
juce::String tailValueText (float v);
juce::String floorValueText (float v);

// The floor cutoff in Hz for the 0..1 "floor" value: 60 x 10^v in single precision.
float floorHertz (float v);
