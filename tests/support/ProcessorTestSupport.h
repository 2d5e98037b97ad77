#pragma once

// Helpers for tests that drive an OmbrekProcessor directly.

#include "OmbrekProcessor.h"

#include <gtest/gtest.h>

// Sets a parameter from a value in its own units, notifying the host as an
// automation write does.
inline void setParameter (OmbrekProcessor& processor, const juce::String& id, float value)
{
    auto* parameter = processor.parameters.getParameter (id);
    ASSERT_NE (parameter, nullptr) << id;
    parameter->setValueNotifyingHost (parameter->convertTo0to1 (value));
}

// A parameter's value in its own units, as the audio thread reads it.
inline float rawValue (OmbrekProcessor& processor, const juce::String& id)
{
    auto* value = processor.parameters.getRawParameterValue (id);
    EXPECT_NE (value, nullptr) << id;
    return value != nullptr ? value->load() : -1.0f;
}

// As the wrapper does: the rate and block size first, then prepareToPlay.
inline void prepare (OmbrekProcessor& processor, double rate, int blockSize)
{
    processor.setRateAndBufferSizeDetails (rate, blockSize);
    processor.prepareToPlay (rate, blockSize);
}
