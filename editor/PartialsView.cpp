/*
 * Draws the six stored partials over a rounded well: each becomes a bar at a log-scaled x position
 * with a height set by its amplitude, labelled beneath with its ratio to two decimals.
 */
#include "PartialsView.h"

#include "OmbrekLookAndFeel.h"
#include "Palette.h"

#include <cmath>

void PartialsView::paint (juce::Graphics& g)
{
    const float w = (float) getWidth();
    const float h = (float) getHeight();

    g.setColour (fieldBackground);
    g.fillRoundedRectangle (0.0f, 0.0f, w, h, 6.0f);
    g.setColour (lineColour);
    g.drawRoundedRectangle (0.5f, 0.5f, juce::jmax (w - 1.0f, 0.0f), juce::jmax (h - 1.0f, 0.0f), 6.0f, 1.0f);

    const float baseline = h - 16.0f;
    const float room = h - 20.0f;
    const float logTop = std::log (6.2f); // ratio 6.2 lands at 96 % of the width
    const auto labelFont = monospacedFont (9.5f);

    for (size_t i = 0; i < ratios.size(); ++i)
    {
        // Ratios below 1 are treated as 1, which lands at 4 % of the width; ratio 6.2 lands at 96
        // % and larger ratios fall beyond it.
        const float x = (std::log (juce::jmax (ratios[i], 1.0f)) * 0.92f / logTop + 0.04f) * w;

        // The bar is kept between 4 pixels, so a silent partial still shows, and room, so it never
        // rises above 4 pixels from the top.
        float bar = room * amplitudes[i];
        if (bar < 4.0f)
            bar = 4.0f;
        else if (bar > room)
            bar = room;

        g.setColour (accentColour.withAlpha ((juce::uint8) 64));
        g.fillRect (juce::Rectangle<float> (x - 3.0f, baseline - bar, 6.0f, bar));
        g.setColour (accentColour);
        g.fillRect (juce::Rectangle<float> (x - 1.0f, baseline - bar, 3.0f, bar));

        g.setColour (textGrey);
        g.setFont (labelFont);
        g.drawText (juce::String (ratios[i], 2), juce::Rectangle<float> (x - 22.0f, h - 14.0f, 44.0f, 12.0f),
                    juce::Justification::centred, true);
    }
}
