/*
 * Paints a framework button in one of five looks chosen by the integer style field, with lit and
 * exists as extra state that the owner sets before it repaints. paintButton builds one body
 * rectangle, then each case fills and outlines it as a rounded rectangle and, for every style
 * except density segments, draws the translated button text centred through the shared drawLabel
 * lambda. Toggles read the framework toggle state, while density segments and history slots read
 * only lit and exists.
 */
#include "PanelButton.h"

#include "OmbrekLookAndFeel.h"
#include "Palette.h"
#include "TextTable.h"

namespace
{
const juce::Colour historyFilledFill { 0xff1f2125u };
const juce::Colour historyFilledOutline { 0xff4a4f57u };
const juce::Colour transparent { 0x00000000u };
} // namespace

// The enum is kept as its int value, which is what the case labels in paintButton compare against.
PanelButton::PanelButton (const juce::String& buttonText, PanelButtonStyle buttonStyle)
    : juce::Button (buttonText),
      style (static_cast<int> (buttonStyle))
{
}

PanelButton::~PanelButton() = default;

void PanelButton::paintButton (juce::Graphics& g, bool highlighted, bool down)
{
    const float w = (float) getWidth();
    const float h = (float) getHeight();
    // The body is inset half a pixel so a 1-pixel outline falls on pixel centres; jmax keeps a
    // zero-sized button at width 0 instead of -1.
    const juce::Rectangle<float> body (0.5f, 0.5f, juce::jmax (w - 1.0f, 0.0f), juce::jmax (h - 1.0f, 0.0f));

    // Captures g and body by reference, so every label is centred in the same body and clipped to
    // it.
    auto drawLabel = [&] (juce::Colour colour, const juce::Font& font)
    {
        g.setColour (colour);
        g.setFont (font);
        // Qualified: juce::translate would also match a juce::String argument.
        g.drawText (::translate (getButtonText()), body, juce::Justification::centred, true);
    };

    switch (style)
    {
        case static_cast<int> (PanelButtonStyle::action):
        {
            // Pressing wins over hovering: down always comes with highlighted.
            const auto fill = down ? accentColour.darker (0.2f)
                                   : (highlighted ? accentColour.brighter (0.15f) : accentColour);
            g.setColour (fill);
            g.fillRoundedRectangle (body, 8.0f);
            drawLabel (panelFill, makeFont (17.0f, juce::Font::bold, 0.2f));
            break;
        }

        case static_cast<int> (PanelButtonStyle::outline):
        {
            // Alpha is 0.25 when pressed, 0.12 when hovered and 0 at rest, so a resting outline
            // button shows only its rim and label.
            g.setColour (accentColour.withAlpha (down ? 0.25f : (highlighted ? 0.12f : 0.0f)));
            g.fillRoundedRectangle (body, 8.0f);
            g.setColour (accentColour);
            g.drawRoundedRectangle (body, 8.0f, 1.2f);
            drawLabel (accentColour, makeFont (15.0f, juce::Font::bold, 0.2f));
            break;
        }

        case static_cast<int> (PanelButtonStyle::toggle):
        {
            const bool on = getToggleState();
            // On means an accent fill at alpha 36 of 255; off shows lineColour only while hovered
            // and is transparent otherwise.
            g.setColour (on ? accentColour.withAlpha ((juce::uint8) 36)
                            : (highlighted ? lineColour : transparent));
            g.fillRoundedRectangle (body, 5.0f);
            g.setColour (on ? accentColour : controlOutline);
            g.drawRoundedRectangle (body, 5.0f, 1.0f);
            drawLabel (on ? accentColour : textLight, makeFont (12.0f, juce::Font::bold, 0.12f));
            break;
        }

        case static_cast<int> (PanelButtonStyle::densitySegment):
        {
            // A lit segment draws its glow first and leaves the accent colour set, so the body
            // fill below comes out solid accent over the glow.
            if (lit)
            {
                // The glow reaches 2 pixels beyond the body on every side.
                g.setColour (accentColour.withAlpha ((juce::uint8) 76));
                g.fillRoundedRectangle (body.expanded (2.0f), 4.0f);
                g.setColour (accentColour);
            }
            else
            {
                g.setColour (highlighted ? lineColour : fieldBackground);
            }
            g.fillRoundedRectangle (body, 3.0f);
            g.setColour (controlOutline);
            g.drawRoundedRectangle (body, 3.0f, 1.0f);
            break;
        }

        case static_cast<int> (PanelButtonStyle::historySlot):
        {
            // Lit wins over exists; an empty, non-current slot is transparent with a lineColour
            // rim and no label.
            g.setColour (lit ? accentColour.withAlpha ((juce::uint8) 41)
                             : (exists ? historyFilledFill : transparent));
            g.fillRoundedRectangle (body, 4.0f);
            g.setColour (lit ? accentColour : (exists ? historyFilledOutline : lineColour));
            g.drawRoundedRectangle (body, 4.0f, 1.0f);
            if (exists)
                drawLabel (lit ? accentColour : textLight, monospacedFont (11.0f));
            break;
        }

        default:
            break;
    }
}
