/*
 * Checks the custom look-and-feel value by value and pixel by pixel. It covers the colours set in
 * its constructor, the fonts it hands out, the slider text box chosen by the "big" property, and
 * the combo box and rotary knob drawings, including the knob's "accent" property and the minimum
 * stroke sizes on small knobs. The drawing tests paint into transparent ARGB images and compare
 * chosen pixels with palette colours within small tolerances using near. Pixel positions follow
 * from the geometry worked out in the comments, so changing any proportion of a drawing moves
 * them.
 */
#include "OmbrekLookAndFeel.h"
#include "Palette.h"
#include "PixelTestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <ostream>

namespace
{
// Knob colours named locally for the pixel checks below.
const juce::Colour knobTrack { 0xff2c2f35u };
const juce::Colour knobBody { 0xff25282du };
const juce::Colour transparent { 0x00000000u };

//==============================================================================
TEST (LookAndFeel, ConstructorColours)
{
    const OmbrekLookAndFeel lf;

    struct Case { int id; juce::uint32 argb; };
    const Case cases[] = {
        { juce::Slider::textBoxTextColourId, 0xffffb23f },
        { juce::Slider::textBoxOutlineColourId, 0x00000000 },
        { juce::Slider::textBoxBackgroundColourId, 0x00000000 },
        { juce::Slider::textBoxHighlightColourId, 0x4cffb23f },
        { juce::Label::textColourId, 0xff8a9097 },
        { juce::ComboBox::backgroundColourId, 0xff0b0c0d },
        { juce::ComboBox::textColourId, 0xffc9ced3 },
        { juce::ComboBox::outlineColourId, 0xff3a3e45 },
        { juce::ComboBox::arrowColourId, 0xffffb23f },
        { juce::PopupMenu::backgroundColourId, 0xff17181b },
        { juce::PopupMenu::textColourId, 0xffc9ced3 },
        { juce::PopupMenu::highlightedBackgroundColourId, 0x33ffb23f },
        { juce::PopupMenu::highlightedTextColourId, 0xffffb23f },
        { juce::TextEditor::textColourId, 0xffffb23f },
        { juce::TextEditor::backgroundColourId, 0xff0b0c0d },
        { juce::TextEditor::highlightColourId, 0x4cffb23f },
        { juce::TextEditor::outlineColourId, 0x00000000 },
        { juce::TextEditor::focusedOutlineColourId, 0x00000000 },
        { juce::CaretComponent::caretColourId, 0xffffb23f },
    };

    // On failure, the message prints the colour id in hex.
    for (const auto& c : cases)
        EXPECT_EQ (lf.findColour (c.id).getARGB(), c.argb) << std::hex << "colour id 0x" << c.id;
}

TEST (Palette, FloatAlphasRoundToEightBits)
{
    // 0.35 × 255 = 89.25 gives 89, 0.5 × 255 = 127.5 gives 128, and 0.15 × 255 = 38.25 gives 38.
    // Alphas are rounded to the nearest value, not truncated.
    EXPECT_EQ (accentColour.withAlpha (0.35f).getAlpha(), 89);
    EXPECT_EQ (accentColour.withAlpha (0.5f).getAlpha(), 128);
    EXPECT_EQ (accentColour.withAlpha (0.15f).getAlpha(), 38);
}

//==============================================================================
TEST (LookAndFeel, Fonts)
{
    struct Case { float height; int flags; float kerning; };
    const Case cases[] = {
        { 13.0f, juce::Font::bold, 0.06f },
        { 14.0f, juce::Font::plain, 0.0f },
        { 9.5f, juce::Font::plain, 0.12f },
        { 11.0f, juce::Font::bold, 0.0f },
    };

    for (const auto& c : cases)
    {
        const auto font = makeFont (c.height, c.flags, c.kerning);
        EXPECT_FLOAT_EQ (font.getHeight(), c.height);
        EXPECT_EQ (font.isBold(), c.flags == juce::Font::bold);
        EXPECT_FLOAT_EQ (font.getExtraKerningFactor(), c.kerning);

        if (c.kerning == 0.0f)
        {
            // With zero kerning, makeFont must return a font equal to a plain one of the same
            // height and style.
            EXPECT_TRUE (font == juce::Font (c.height, c.flags)); // the plain font, untouched
        }
    }

    for (const auto height : { 9.5f, 11.0f, 12.0f, 14.0f, 24.0f })
    {
        // Monospaced fonts come out bold at every size tried.
        const auto font = monospacedFont (height);
        EXPECT_EQ (font.getTypefaceName(), juce::Font::getDefaultMonospacedFontName());
        EXPECT_FLOAT_EQ (font.getHeight(), height);
        EXPECT_TRUE (font.isBold());
    }

    OmbrekLookAndFeel lf;
    juce::ComboBox box;
    EXPECT_TRUE (lf.getComboBoxFont (box) == makeFont (13.0f, juce::Font::bold, 0.06f));
    EXPECT_TRUE (lf.getPopupMenuFont() == makeFont (14.0f, juce::Font::plain, 0.0f));
}

TEST (LookAndFeel, SliderTextBoxBigAndSmall)
{
    // A missing or false "big" property gives the 12-pixel light text; true gives 14 pixels in the
    // accent colour.
    struct Case { const char* name; bool setProperty; bool big; float height; juce::Colour colour; };
    const Case cases[] = {
        { "no property", false, false, 12.0f, textLight },
        { "big false", true, false, 12.0f, textLight },
        { "big", true, true, 14.0f, accentColour },
    };

    OmbrekLookAndFeel lf;

    for (const auto& c : cases)
    {
        juce::Slider slider;

        if (c.setProperty)
            slider.getProperties().set ("big", c.big);

        // The caller owns the returned label, so the unique_ptr deletes it.
        const std::unique_ptr<juce::Label> label (lf.createSliderTextBox (slider));
        ASSERT_NE (label, nullptr);
        EXPECT_FLOAT_EQ (label->getFont().getHeight(), c.height) << c.name;
        EXPECT_TRUE (label->getFont().isBold()) << c.name;
        EXPECT_EQ (label->getFont().getTypefaceName(), juce::Font::getDefaultMonospacedFontName()) << c.name;
        EXPECT_EQ (label->getJustificationType(), juce::Justification (juce::Justification::centred)) << c.name;
        EXPECT_EQ (label->findColour (juce::Label::textColourId), c.colour) << c.name;
    }
}

//==============================================================================
struct ComboRender
{
    // Paints one combo box of the given size into a transparent image with a fresh look-and-feel
    // and box, not pressed, with its button area spanning the whole box; only the image is kept.
    ComboRender (int w, int h) : image (juce::Image::ARGB, w, h, true)
    {
        OmbrekLookAndFeel lf;
        juce::ComboBox box;
        juce::Graphics g (image);
        lf.drawComboBox (g, w, h, false, 0, 0, w, h, box);
    }

    juce::Image image;
};

TEST (LookAndFeel, ComboBoxWellOutlineAndArrow)
{
    for (const auto& size : { juce::Point<int> (120, 28), juce::Point<int> (60, 20), juce::Point<int> (200, 24) })
    {
        const auto w = size.x, h = size.y;
        const ComboRender render (w, h);
        const auto at = [&] (int x, int y) { return render.image.getPixelAt (x, y); };
        SCOPED_TRACE (juce::String (w) + "x" + juce::String (h));

        // Arrow: base at h/2 - 3 from w - 23 to w - 13, tip at (w - 18, h/2 + 3).
        EXPECT_TRUE (near (at (w - 18, h / 2 - 2), accentColour, 1));
        EXPECT_TRUE (near (at (w - 18, h / 2 - 5), fieldBackground, 1)); // above the base
        EXPECT_TRUE (near (at (w - 18, h / 2 + 4), fieldBackground, 1)); // below the tip
        EXPECT_TRUE (near (at (w - 26, h / 2 - 2), fieldBackground, 1)); // left of it
        EXPECT_TRUE (near (at (w - 10, h / 2 - 2), fieldBackground, 1)); // right of it

        // Well and its 1-pixel outline along the half-pixel rectangle.
        EXPECT_TRUE (near (at (20, h / 2), fieldBackground, 1));
        // Each border pixel is expected in the outline colour, and a wider tolerance is allowed
        // than inside the well.
        EXPECT_TRUE (near (at (0, h / 2), controlOutline, 2));
        EXPECT_TRUE (near (at (w - 1, h / 2), controlOutline, 2));
        EXPECT_TRUE (near (at (w / 2, 0), controlOutline, 2));
        EXPECT_TRUE (near (at (w / 2, h - 1), controlOutline, 2));
        EXPECT_EQ (at (0, 0).getAlpha(), 0); // the rounded corner leaves the corner pixel empty
    }
}

//==============================================================================
// Knob drawn with the rotary range -2.5 .. 2.5 rad. In a 78 x 80 area the
// drawing square is 74: arc radius 31.08, stroke 4.81, halo 10.58, body
// radius 22.2, pointer 17.316 long and 2.96 thick, centre (x + 39, y + 40).
constexpr float startAngle = -2.5f;
constexpr float endAngle = 2.5f;

// The image is padded by 4 pixels past the area so strokes and halo near the edges can be sampled.
// The accent property is set only when a value is given.
juce::Image renderKnob (int x, int y, int w, int h, float position, const juce::var& accent = {})
{
    juce::Image image (juce::Image::ARGB, x + w + 4, y + h + 4, true);
    OmbrekLookAndFeel lf;
    juce::Slider slider;

    if (! accent.isVoid())
        slider.getProperties().set ("accent", accent);

    juce::Graphics g (image);
    // position is the slider's 0 to 1 proportion, mapped linearly between the start and end
    // angles, so 0.5 gives angle 0.
    lf.drawRotarySlider (g, x, y, w, h, position, startAngle, endAngle, slider);
    return image;
}

TEST (LookAndFeel, KnobAt78x80)
{
    // A shifted origin shows the drawing follows x and y rather than assuming the image corner.
    for (const auto& origin : { juce::Point<int> (0, 0), juce::Point<int> (10, 5) })
    {
        const auto ox = origin.x, oy = origin.y;
        const auto image = renderKnob (ox, oy, 78, 80, 0.5f); // value angle 0: pointer straight up
        const auto at = [&] (int px, int py) { return image.getPixelAt (ox + px, oy + py); };
        SCOPED_TRACE ("origin " + origin.toString());

        EXPECT_TRUE (near (at (70, 39), knobTrack, 1));   // 3 o'clock, 31..32 from the centre: track only
        EXPECT_TRUE (near (at (7, 39), accentColour, 1)); // 9 o'clock: inside the value arc
        EXPECT_TRUE (near (at (4, 39), accentColour.withAlpha ((juce::uint8) 64), 3)); // 34..35 out: halo only
        EXPECT_EQ (at (1, 39).getAlpha(), 0);             // 37..38 out: beyond the halo

        EXPECT_TRUE (near (at (51, 39), knobBody, 1));    // body, 12..13 right of the centre
        // Body outline, 1.5 wide around radius 22.2: covers 22..22.95 of column 61.
        EXPECT_TRUE (near (at (61, 39).withAlpha ((juce::uint8) 255), controlOutline, 4));
        // The outline covers about 0.95 of the pixel, so alpha is near 242, give or take 12.
        EXPECT_NEAR (at (61, 39).getAlpha(), 0.95 * 255, 12.0);

        // The pointer runs straight up from the centre (39, 40).
        EXPECT_TRUE (near (at (38, 30), textWhite, 1));   // pointer
        EXPECT_TRUE (near (at (38, 23), textWhite, 1));   // pointer end at y = 40 - 17.316
        EXPECT_TRUE (near (at (38, 21), knobBody, 1));    // just past its end

        // Pointer edge: 2.96 wide around x = 39 covers 0.48 of column 37.
        const auto edge = at (37, 30);
        // The red channel blends body 0x25 toward pointer 0xf2 by 0.48 coverage: 37 + 0.48 × 205 ≈
        // 135.
        EXPECT_NEAR (edge.getRed(), 0x25 + 0.48 * (0xf2 - 0x25), 8.0);
        EXPECT_TRUE (near (at (35, 30), knobBody, 1));
    }
}

TEST (LookAndFeel, KnobValueArcOnlyAbove0002)
{
    struct Case { float position; bool valueArc; };
    // The value arc appears only above 0.002; 0.002 itself still draws no arc.
    const Case cases[] = { { 0.0f, false }, { 0.001f, false }, { 0.002f, false }, { 0.003f, true }, { 1.0f, true } };

    for (const auto& c : cases)
    {
        const auto image = renderKnob (0, 0, 78, 80, c.position);
        SCOPED_TRACE (juce::String (c.position));

        // The start of the arcs: angle -2.5 at radius 31.08, near (20.4, 64.9).
        EXPECT_TRUE (near (image.getPixelAt (20, 64), c.valueArc ? accentColour : knobTrack, 1));

        // Without a value arc, 9 o'clock shows only the track and no halo.
        if (c.position <= 0.002f)
        {
            EXPECT_TRUE (near (image.getPixelAt (7, 39), knobTrack, 1));
            EXPECT_EQ (image.getPixelAt (4, 39).getAlpha(), 0);
            // Pointer at the start angle: 12 px along it from the centre (39, 40).
            EXPECT_TRUE (near (image.getPixelAt (31, 49), textWhite, 1));
        }
    }
}

TEST (LookAndFeel, KnobAccentProperty)
{
    struct Case { const char* name; juce::var accent; juce::Colour expected; };
    // The accent may arrive as a 64-bit or a 32-bit integer, and either gives the colour. The
    // textLight row shows that any colour works, not only the second accent.
    const Case cases[] = {
        { "absent", {}, accentColour },
        { "64-bit", juce::var ((juce::int64) 0xff9fd3e6LL), secondAccentColour },
        { "32-bit", juce::var ((int) secondAccentColour.getARGB()), secondAccentColour },
        { "textLight", juce::var ((juce::int64) textLight.getARGB()), textLight },
    };

    for (const auto& c : cases)
    {
        const auto image = renderKnob (0, 0, 78, 80, 0.5f, c.accent);
        // Both the value arc and its halo take the accent colour.
        EXPECT_TRUE (near (image.getPixelAt (7, 39), c.expected, 1)) << c.name;
        EXPECT_TRUE (near (image.getPixelAt (4, 39), c.expected.withAlpha ((juce::uint8) 64), 3)) << c.name;
    }
}

TEST (LookAndFeel, KnobAt40PixelsUsesTheFloors)
{
    // Square 36: radius 15.12, stroke 4 (not 2.34), pointer 2.5 thick (not 1.44), centre (20, 20).
    const auto image = renderKnob (0, 0, 40, 40, 0.5f);

    // Column 33 lies 13..14 from the centre; the 4-pixel stroke starts at 13.12.
    EXPECT_NEAR (image.getPixelAt (33, 19).getAlpha(), 0.88 * 255, 16.0);
    // Column 34 lies fully inside the 4-pixel stroke (13.12 to 17.12 from the centre), so it shows
    // the plain track. Column 33 is covered 0.88, giving alpha near 224.
    EXPECT_TRUE (near (image.getPixelAt (34, 19), knobTrack, 1));

    // The 2.5-pixel pointer covers a quarter of column 18.
    EXPECT_NEAR (image.getPixelAt (18, 14).getRed(), 0x25 + 0.25 * (0xf2 - 0x25), 10.0);
    // The 2.5-pixel pointer around x = 20 spans 18.75 to 21.25, so column 19 is fully white.
    // Column 18 gets a quarter: red 37 + 0.25 × 205 ≈ 88.
    EXPECT_TRUE (near (image.getPixelAt (19, 14), textWhite, 1));
}
} // namespace
