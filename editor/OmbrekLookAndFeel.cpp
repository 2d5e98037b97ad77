/*
 * Draws the page's framework widgets in the palette colours. The constructor sets the default
 * colour ids once. The overrides paint combo boxes and rotary knobs by hand, and
 * createSliderTextBox restyles the framework's own value box instead of building a new one. Knob
 * drawing reads two optional slider properties: "accent" sets the arc colour, and "big" sets the
 * value box's size and colour. The free helpers makeFont and monospacedFont build fonts the same
 * way on either side of the JUCE 8 font API change.
 */
#include "OmbrekLookAndFeel.h"

#include "Palette.h"

#include <cmath>

namespace
{
const juce::Colour knobTrack { 0xff2c2f35u };
const juce::Colour knobBody  { 0xff25282du };
const juce::Colour transparent { 0x00000000u };
} // namespace

// JUCE 8 builds fonts from FontOptions, while earlier releases take the height and style flags
// directly, so both branches ask for the same height and style.
juce::Font makeFont (float height, int styleFlags, float extraKerning)
{
   #if JUCE_MAJOR_VERSION >= 8
    juce::Font font { juce::FontOptions (height, styleFlags) };
   #else
    juce::Font font (height, styleFlags);
   #endif

    if (extraKerning != 0.0f)
        return font.withExtraKerningFactor (extraKerning);

    return font;
}

juce::Font monospacedFont (float height)
{
   #if JUCE_MAJOR_VERSION >= 8
    return juce::Font { juce::FontOptions (juce::Font::getDefaultMonospacedFontName(), height, juce::Font::bold) };
   #else
    return juce::Font (juce::Font::getDefaultMonospacedFontName(), height, juce::Font::bold);
   #endif
}

OmbrekLookAndFeel::OmbrekLookAndFeel()
{
    // Value boxes and text editors get transparent outlines and backgrounds, so their text sits
    // straight on the page. The highlight alphas 76 and 51 are about 30% and 20% of 255.
    setColour (juce::Slider::textBoxTextColourId, accentColour);
    setColour (juce::Slider::textBoxOutlineColourId, transparent);
    setColour (juce::Slider::textBoxBackgroundColourId, transparent);
    setColour (juce::Slider::textBoxHighlightColourId, accentColour.withAlpha ((juce::uint8) 76));
    setColour (juce::Label::textColourId, textGrey);
    setColour (juce::ComboBox::backgroundColourId, fieldBackground);
    setColour (juce::ComboBox::textColourId, textLight);
    setColour (juce::ComboBox::outlineColourId, controlOutline);
    setColour (juce::ComboBox::arrowColourId, accentColour);
    setColour (juce::PopupMenu::backgroundColourId, panelFill);
    setColour (juce::PopupMenu::textColourId, textLight);
    setColour (juce::PopupMenu::highlightedBackgroundColourId, accentColour.withAlpha ((juce::uint8) 51));
    setColour (juce::PopupMenu::highlightedTextColourId, accentColour);
    setColour (juce::TextEditor::textColourId, accentColour);
    setColour (juce::TextEditor::backgroundColourId, fieldBackground);
    setColour (juce::TextEditor::highlightColourId, accentColour.withAlpha ((juce::uint8) 76));
    setColour (juce::TextEditor::outlineColourId, transparent);
    setColour (juce::TextEditor::focusedOutlineColourId, transparent);
    setColour (juce::CaretComponent::caretColourId, accentColour);
}

OmbrekLookAndFeel::~OmbrekLookAndFeel() = default;

juce::Font OmbrekLookAndFeel::getPopupMenuFont()
{
    return makeFont (14.0f, juce::Font::plain, 0.0f);
}

// The button-down flag and button area are ignored. The whole box is one rounded well with a small
// downward triangle drawn in from its right edge.
void OmbrekLookAndFeel::drawComboBox (juce::Graphics& g, int width, int height, bool,
                                      int, int, int, int, juce::ComboBox&)
{
    const auto w = (float) width;
    const auto h = (float) height;
    // The half-pixel inset and one-pixel shrink keep the 1-pixel outline inside the box. jmax
    // stops a box narrower than a pixel from getting a negative size.
    const juce::Rectangle<float> box (0.5f, 0.5f, juce::jmax (w - 1.0f, 0.0f), juce::jmax (h - 1.0f, 0.0f));

    g.setColour (fieldBackground);
    g.fillRoundedRectangle (box, 6.0f);
    g.setColour (controlOutline);
    g.drawRoundedRectangle (box, 6.0f, 1.0f);

    juce::Path arrow;
    // For a 30-pixel-high box, the triangle's top edge lies at y 12 from 23 to 13 pixels left of
    // the right edge, and its apex points down at y 18.
    arrow.addTriangle (w - 23.0f, h / 2.0f - 3.0f,
                       w - 13.0f, h / 2.0f - 3.0f,
                       w - 18.0f, h / 2.0f + 3.0f);
    g.setColour (accentColour);
    g.fillPath (arrow);
}

juce::Font OmbrekLookAndFeel::getComboBoxFont (juce::ComboBox&)
{
    return makeFont (13.0f, juce::Font::bold, 0.06f);
}

void OmbrekLookAndFeel::drawRotarySlider (juce::Graphics& g, int x, int y, int width, int height,
                                          float sliderPos, float rotaryStartAngle, float rotaryEndAngle,
                                          juce::Slider& slider)
{
    const auto& props = slider.getProperties();
    // The property is read as an int and cast back to uint32, so an ARGB value stored as a
    // negative int still gives its colour. Without the property, the amber accent is used.
    const auto accent = props.contains ("accent") ? juce::Colour ((juce::uint32) (int) props["accent"])
                                                  : accentColour;

    // A 2-pixel margin is kept on each side, and the knob is sized by the shorter side s. For a 60
    // x 60 slider, s is 56, the arc radius is 23.52, and the stroke is 4 because 0.065 x 56 = 3.64
    // is raised to the floor of 4.
    const auto bw = juce::jmax ((float) width - 4.0f, 0.0f);
    const auto bh = juce::jmax ((float) height - 4.0f, 0.0f);
    const auto cx = (float) x + 2.0f + bw / 2.0f;
    const auto cy = (float) y + 2.0f + bh / 2.0f;
    const auto s = juce::jmin (bw, bh);

    const auto v = rotaryStartAngle + sliderPos * (rotaryEndAngle - rotaryStartAngle);
    const auto r = 0.42f * s;
    const auto t = juce::jmax (0.065f * s, 4.0f);

    juce::Path track;
    track.addCentredArc (cx, cy, r, r, 0.0f, rotaryStartAngle, rotaryEndAngle, true);
    g.setColour (knobTrack);
    g.strokePath (track, juce::PathStrokeType (t, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));

    // Near the minimum, the value arc is skipped, so no round-capped dot of accent shows at the
    // start of the track.
    if (sliderPos > 0.002f)
    {
        juce::Path value;
        value.addCentredArc (cx, cy, r, r, 0.0f, rotaryStartAngle, v, true);
        // A faint stroke twice as wide goes under the value arc as a glow. Alpha 64 is about a
        // quarter.
        g.setColour (accent.withAlpha ((juce::uint8) 64));
        g.strokePath (value, juce::PathStrokeType (2.2f * t, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
        g.setColour (accent);
        g.strokePath (value, juce::PathStrokeType (t, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
    }

    const auto b = 0.3f * s;
    g.setColour (knobBody);
    g.fillEllipse (cx - b, cy - b, 2.0f * b, 2.0f * b);
    g.setColour (controlOutline);
    g.drawEllipse (cx - b, cy - b, 2.0f * b, 2.0f * b, 1.5f);

    // Angles run clockwise from twelve o'clock, which is why x uses sin and y uses minus cos. At v
    // = 0 the pointer points straight up.
    const auto pointerLength = 0.78f * b;
    g.setColour (textWhite);
    g.drawLine (cx, cy, cx + std::sin (v) * pointerLength, cy - std::cos (v) * pointerLength,
                juce::jmax (0.04f * s, 2.5f));
}

juce::Label* OmbrekLookAndFeel::createSliderTextBox (juce::Slider& slider)
{
    // A missing "big" property reads as false, which gives 12-point light text. Big knobs get
    // 14-point text in the accent colour.
    auto* label = juce::LookAndFeel_V4::createSliderTextBox (slider);
    const bool big = slider.getProperties()["big"];

    label->setFont (monospacedFont (big ? 14.0f : 12.0f));
    label->setJustificationType (juce::Justification::centred);
    label->setColour (juce::Label::textColourId, big ? accentColour : textLight);
    return label;
}
