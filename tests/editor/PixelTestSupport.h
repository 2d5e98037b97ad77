#pragma once

// Pixel checks for the painting tests: colours compared channel by channel,
// areas counted, components painted headless into an image.

#include <gtest/gtest.h>

#include <juce_gui_basics/juce_gui_basics.h>

#include <cstdlib>

// Every channel, alpha included, within `tolerance` of the expected colour
// (antialiasing and blending round differently from one renderer to the next).
inline ::testing::AssertionResult near (juce::Colour actual, juce::Colour expected, int tolerance = 2)
{
    const int d = juce::jmax (std::abs ((int) actual.getRed() - (int) expected.getRed()),
                              std::abs ((int) actual.getGreen() - (int) expected.getGreen()),
                              std::abs ((int) actual.getBlue() - (int) expected.getBlue()),
                              std::abs ((int) actual.getAlpha() - (int) expected.getAlpha()));
    if (d <= tolerance)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "pixel " << actual.toDisplayString (true) << ", expected "
                                         << expected.toDisplayString (true) << " within " << tolerance;
}

// Pixels of an area of the image (image coordinates) near a colour; the part
// of the area outside the image counts nothing.
inline int countNear (const juce::Image& image, juce::Rectangle<int> area, juce::Colour colour, int tolerance)
{
    area = area.getIntersection (image.getBounds());
    int count = 0;
    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
            if (near (image.getPixelAt (x, y), colour, tolerance))
                ++count;
    return count;
}

// The component and its children painted into a transparent image of its size.
inline juce::Image paintToImage (juce::Component& component)
{
    juce::Image image (juce::Image::ARGB, component.getWidth(), component.getHeight(), true);
    juce::Graphics g (image);
    component.paintEntireComponent (g, false);
    return image;
}
