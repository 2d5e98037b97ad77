/*
 * Paints the die button: a rounded face inset 1.5 pixels on each side and clamped at zero size,
 * tinted when pressed or hovered, outlined, with five pips drawn in the outline colour at fixed
 * fractions of the face.
 */
#include "DiceButton.h"

#include "Palette.h"
#include "TextTable.h"

DiceButton::DiceButton()
    : juce::Button ("dice")
{
    setTooltip (translate ("Släng tärningen för bara den här sektionen"));
}

void DiceButton::paintButton (juce::Graphics& g, bool highlighted, bool down)
{
    const float faceWidth = juce::jmax ((float) getWidth() - 3.0f, 0.0f);
    const float faceHeight = juce::jmax ((float) getHeight() - 3.0f, 0.0f);
    const juce::Rectangle<float> face (1.5f, 1.5f, faceWidth, faceHeight);

    // A press outranks hover; with neither, the fill is fully transparent, so only the outline and
    // pips show.
    g.setColour (down ? accentColour.withAlpha ((juce::uint8) 76)
                      : (highlighted ? accentColour.withAlpha ((juce::uint8) 36) : juce::Colour (0x00000000u)));
    g.fillRoundedRectangle (face, 4.0f);

    // Outline and pips share one colour, which only hovering changes.
    g.setColour (highlighted ? accentColour : textGrey);
    g.drawRoundedRectangle (face, 4.0f, 1.2f);

    static constexpr float pips[5][2] { { 0.3f, 0.3f }, { 0.5f, 0.5f }, { 0.7f, 0.7f }, { 0.7f, 0.3f }, { 0.3f, 0.7f } };
    // Pip diameter follows the face width alone: a 23-pixel-wide button gives a 20-pixel face and
    // 2.6-pixel pips, the centre one at x 11.5.
    const float size = 0.13f * faceWidth;
    for (const auto& pip : pips)
    {
        const float cx = 1.5f + pip[0] * faceWidth;
        const float cy = 1.5f + pip[1] * faceHeight;
        g.fillEllipse (cx - size / 2.0f, cy - size / 2.0f, size, size);
    }
}
