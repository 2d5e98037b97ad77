/*
 * Paints the SV | EN toggle from the process-wide language: a thin frame that takes the active
 * colour on hover, and two halves whose labels are coloured by which language is current.
 */
#include "LanguageButton.h"

#include "LanguageSettings.h"
#include "OmbrekLookAndFeel.h"

namespace sprak
{
Knapp::Knapp() : juce::Button ("SV | EN")
{
    setButtonText ("SV | EN");
    setTooltip ("Svenska / English");
    setMouseCursor (juce::MouseCursor::PointingHandCursor);
}

void Knapp::paintButton (juce::Graphics& g, bool shouldDrawButtonAsHighlighted, bool)
{
    const auto w = juce::jmax ((float) getWidth() - 1.0f, 0.0f);
    const auto h = juce::jmax ((float) getHeight() - 1.0f, 0.0f);

    g.setColour (shouldDrawButtonAsHighlighted ? activeColour.withAlpha ((juce::uint8) 178) : frameColour);
    g.drawRoundedRectangle (0.5f, 0.5f, w, h, 3.0f, 1.0f);

    // Until languageLoaded is set, Swedish is drawn as current whatever languageIsEnglish holds.
    const bool english = languageLoaded && languageIsEnglish();
    // Text follows the height but stops at 11: a 20-pixel-high button gives h 19, 0.72 × 19 =
    // 13.7, cut to 11.
    g.setFont (makeFont (juce::jmin (0.72f * h, 11.0f), juce::Font::bold, 0.0f));

    g.setColour (english ? inactiveColour : activeColour);
    g.drawText ("SV", juce::Rectangle<float> (0.5f, 0.5f, w / 2.0f, h), juce::Justification::centred, false);

    g.setColour (english ? activeColour : inactiveColour);
    g.drawText ("EN", juce::Rectangle<float> (0.5f + w / 2.0f, 0.5f, w / 2.0f, h), juce::Justification::centred, false);
}
} // namespace sprak
