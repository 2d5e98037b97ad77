// Pixels of the panel and dice buttons for every style and state, painted
// headless into an image.
#include <gtest/gtest.h>

#include "DiceButton.h"
#include "LanguageTestSupport.h"
#include "Palette.h"
#include "PanelButton.h"
#include "PixelTestSupport.h"

#include <optional>
#include <vector>

namespace
{
// An opaque backdrop painted under every button, so a translucent fill lands on a known colour
// that over() can predict.
const juce::Colour background { 0xff606060u };

// Exposes the paint callback so that every flag combination can be drawn,
// including down without highlighted, which the framework never passes.
struct TestPanelButton : PanelButton
{
    using PanelButton::PanelButton;
    using PanelButton::paintButton;
};

// Default-constructible, unlike the panel button, so it only needs to make the paint callback
// reachable.
struct TestDiceButton : DiceButton
{
    using DiceButton::paintButton;
};

// Used twice: to enlarge the image on every side in paintFlags and to shift coordinates in at(),
// so the two must stay in step.
constexpr int margin = 4; // room to see what is drawn outside the bounds

// Paints with the component's origin at (margin, margin) of the image, on an
// opaque background, without clipping to the component's bounds.
template <typename Button>
juce::Image paintFlags (Button& button, bool highlighted, bool down)
{
    // The image is the button plus a margin on each side, so pixels just outside the component can
    // still be read.
    juce::Image image (juce::Image::ARGB, button.getWidth() + 2 * margin, button.getHeight() + 2 * margin, true);
    juce::Graphics g (image);
    g.fillAll (background);
    // Only the origin moves, with no clip to the button's bounds, so a stroke or glow spilling
    // past the edge shows up in the margin.
    g.setOrigin (margin, margin);
    button.paintButton (g, highlighted, down);
    return image;
}

// Pixel at component coordinates.
juce::Colour at (const juce::Image& image, int x, int y)
{
    // Negative or oversized component coordinates reach into the margin, e.g. at (image, -1, 15)
    // reads image pixel (3, 19).
    return image.getPixelAt (x + margin, y + margin);
}

// The colour a translucent paint leaves over an opaque base, e.g. accent at alpha 36 over the grey
// backdrop, which is what the painted fills are compared against.
juce::Colour over (juce::Colour colour, juce::Colour below = background)
{
    return below.overlaidWith (colour);
}

// One style and flag combination together with the colours expected at three probe spots.
struct PanelCase
{
    const char* name;
    // Cast to PanelButtonStyle by the test; the case names give the style each number draws as.
    int style;
    // toggleOn goes through setToggleState, lit and exists are set as fields, and highlighted and
    // down go straight to the paint callback.
    bool toggleOn, lit, exists, highlighted, down;
    juce::Colour fill;                    // inside the body, away from the text
    std::optional<juce::Colour> outline;  // on the body's edge (none: the fill reaches it)
    std::optional<juce::Colour> text;     // none: no text at all
};

// Alias used by the case table and the outline-style expectations.
const juce::Colour accent = accentColour;

std::vector<PanelCase> panelCases()
{
    // "action down flag alone" expects the same fill as pressed, so down alone is enough to darken
    // it, while "slot empty hovered" expects no change even with down set.
    return {
        { "action at rest", 0, false, false, false, false, false, accent, std::nullopt, panelFill },
        { "action hovered", 0, false, false, false, true, false, juce::Colour (0xffffbc58u), std::nullopt, panelFill },
        { "action pressed under the mouse", 0, false, false, false, true, true, juce::Colour (0xffd49434u), std::nullopt, panelFill },
        { "action down flag alone", 0, false, false, false, false, true, juce::Colour (0xffd49434u), std::nullopt, panelFill },
        { "outline at rest", 1, false, false, false, false, false, background, accent, accent },
        { "outline hovered", 1, false, false, false, true, false, over (accent.withAlpha ((juce::uint8) 31)), accent, accent },
        { "outline pressed", 1, false, false, false, true, true, over (accent.withAlpha ((juce::uint8) 64)), accent, accent },
        { "toggle off", 2, false, false, false, false, false, background, controlOutline, textLight },
        { "toggle off hovered", 2, false, false, false, true, false, lineColour, controlOutline, textLight },
        { "toggle on", 2, true, false, false, false, false, over (accent.withAlpha ((juce::uint8) 36)), accent, accent },
        { "toggle on hovered", 2, true, false, false, true, false, over (accent.withAlpha ((juce::uint8) 36)), accent, accent },
        { "toggle on pressed", 2, true, false, false, true, true, over (accent.withAlpha ((juce::uint8) 36)), accent, accent },
        { "segment off", 3, false, false, false, false, false, fieldBackground, controlOutline, std::nullopt },
        { "segment off hovered", 3, false, false, false, true, false, lineColour, controlOutline, std::nullopt },
        { "segment lit", 3, false, true, false, true, true, accent, controlOutline, std::nullopt },
        { "slot empty", 4, false, false, false, false, false, background, lineColour, std::nullopt },
        { "slot empty hovered", 4, false, false, false, true, true, background, lineColour, std::nullopt },
        { "slot filled", 4, false, false, true, false, false, juce::Colour (0xff1f2125u), juce::Colour (0xff4a4f57u), textLight },
        { "slot filled hovered", 4, false, false, true, true, false, juce::Colour (0xff1f2125u), juce::Colour (0xff4a4f57u), textLight },
        { "slot current", 4, false, true, true, false, false, over (accent.withAlpha ((juce::uint8) 41)), accent, accent },
        { "slot current without entry", 4, false, true, false, false, false, over (accent.withAlpha ((juce::uint8) 41)), accent, std::nullopt },
    };
}
} // namespace

// Each case paints a 120 x 30 button and checks the fill, the edge, the text or its absence, and
// that nothing leaks past the body.
TEST (PanelButtonPaint, FillOutlineAndTextPerStyleAndState)
{
    for (const auto& c : panelCases())
    {
        // Labels any failure below with the case name, since all cases share one test.
        SCOPED_TRACE (c.name);
        // Every case is given a text: the styles that draw none must ignore it.
        TestPanelButton button ("KLANG", static_cast<PanelButtonStyle> (c.style));
        // The size the probe coordinates and the inner rectangle below are worked out for: x 4 and
        // row 15 sit left of the text at mid-height.
        button.setSize (120, 30);
        // No notification, so setting the toggle triggers no click handling before the paint.
        button.setToggleState (c.toggleOn, juce::dontSendNotification);
        button.lit = c.lit;
        button.exists = c.exists;

        const auto image = paintFlags (button, c.highlighted, c.down);

        // Left of the centred text, clear of the rounded corners.
        EXPECT_TRUE (near (at (image, 4, 15), c.fill));
        // Column 0 is the body's edge; with no outline the fill covers only half of it, so a
        // half-alpha blend is expected with a wider tolerance of 3.
        if (c.outline)
            EXPECT_TRUE (near (at (image, 0, 15), *c.outline));
        else // the body starts half-way into the first pixel
            EXPECT_TRUE (near (at (image, 0, 15), over (c.fill.withAlpha (0.5f)), 3));

        // The body inset from every side, on the image.
        const auto inner = juce::Rectangle<int> (3, 3, 114, 24).translated (margin, margin);
        if (c.text)
        {
            // At least 4 pixels within tolerance 6 of the text colour are enough to show that text
            // was drawn.
            EXPECT_GE (countNear (image, inner, *c.text, 6), 4) << "no text pixels";
        }
        else
        {
            // With no text, every one of the 114 x 24 inner pixels must be within 2 of the fill.
            EXPECT_EQ (countNear (image, inner, c.fill, 2), inner.getWidth() * inner.getHeight())
                << "something besides the fill inside the body";
        }

        // Nothing is drawn beyond the body (the 1.2-wide outline reaches a
        // tenth of a pixel out) except a lit segment's glow, 1.5 pixels out.
        if (c.style == 3 && c.lit)
            EXPECT_TRUE (near (at (image, -1, 15), over (accent.withAlpha ((juce::uint8) 76))));
        else
            EXPECT_TRUE (near (at (image, -2, 15), background));
        // Three pixels above the top edge, in the margin, must still be plain backdrop.
        EXPECT_TRUE (near (at (image, 60, -3), background));
    }
}

// Out-of-range enum values with every flag set, so any drawing at all would change some pixel;
// tolerance 0 demands exact backdrop.
TEST (PanelButtonPaint, StyleOutsideTheKnownFiveDrawsNothing)
{
    for (int style : { -1, 5, 42 })
    {
        TestPanelButton button ("KNACK!", static_cast<PanelButtonStyle> (style));
        button.setSize (60, 24);
        button.lit = button.exists = true;
        button.setToggleState (true, juce::dontSendNotification);
        const auto image = paintFlags (button, true, true);
        EXPECT_EQ (countNear (image, image.getBounds(), background, 0),
                   image.getWidth() * image.getHeight())
            << "style " << style;
    }
}

// Unlike the other tests, the flags here come from setState through the component's own paint path
// rather than being passed by hand.
TEST (PanelButtonPaint, FrameworkStatesReachThePaint)
{
    // Through the framework: pressing means highlighted and down together.
    TestPanelButton button ("KNACK!", PanelButtonStyle::action);
    button.setSize (120, 30);
    // buttonDown expects the same fill as the highlighted-and-down case in the table.
    const std::pair<juce::Button::ButtonState, juce::Colour> states[] {
        { juce::Button::buttonNormal, accentColour },
        { juce::Button::buttonOver, juce::Colour (0xffffbc58u) },
        { juce::Button::buttonDown, juce::Colour (0xffd49434u) },
    };
    for (const auto& [state, fill] : states)
    {
        button.setState (state);
        juce::Image image (juce::Image::ARGB, 120, 30, true);
        {
            juce::Graphics g (image);
            // Paints without paintFlags, so the image has no margin and the probe at (4, 15) is
            // already in component coordinates.
            button.paintEntireComponent (g, false);
        }
        // The state is cast to int only so the failure message can print it.
        EXPECT_TRUE (near (image.getPixelAt (4, 15), fill)) << "state " << (int) state;
    }
}

// The text given to the button is translated when it paints, so a language switch after
// construction changes what is drawn.
TEST (PanelButtonPaint, TextIsTranslatedAtPaintTime)
{
    const ScopedLanguage swedishMode (true, false);

    // Builds a fresh toggle-style button per call, so no state carries over between renders.
    auto render = [] (const char* text)
    {
        TestPanelButton button (juce::String::fromUTF8 (text), PanelButtonStyle::toggle);
        button.setSize (120, 30);
        return paintFlags (button, false, false);
    };
    // Exact per-pixel equality; both images are always the same size because render always uses
    // 120 x 30.
    auto same = [] (const juce::Image& a, const juce::Image& b)
    {
        for (int y = 0; y < a.getHeight(); ++y)
            for (int x = 0; x < a.getWidth(); ++x)
                if (a.getPixelAt (x, y) != b.getPixelAt (x, y))
                    return false;
        return true;
    };

    // Both reference images are rendered while the first language scope is active.
    const auto swedish = render ("KARTA");
    const auto english = render ("MAP");
    {
        const ScopedLanguage englishMode (true, true);
        // In the other mode, "KARTA" must paint the same pixels that "MAP" painted under the first
        // scope.
        EXPECT_TRUE (same (render ("KARTA"), english)) << "the Swedish text is drawn in English";
        EXPECT_TRUE (same (render ("MAP"), english)) << "an English text stays as it is";
    }
    // Guards the comparisons above: if the two texts painted alike, the equalities would prove
    // nothing.
    EXPECT_FALSE (same (swedish, english));
    // The inner scope has ended, so rendering must be back to the first language.
    EXPECT_TRUE (same (render ("KARTA"), swedish)) << "back in Swedish";
}

// Each state expects a face fill and an ink colour shared by the outline and the five pips.
TEST (DiceButtonPaint, FaceOutlineAndFivePips)
{
    struct DiceCase
    {
        const char* name;
        bool highlighted, down;
        juce::Colour fill, ink;
    };
    // "down flag alone" takes the pressed fill but keeps grey ink, so the ink turns accent only
    // with the highlighted flag.
    const DiceCase cases[] {
        { "at rest", false, false, background, textGrey },
        { "hovered", true, false, over (accentColour.withAlpha ((juce::uint8) 36)), accentColour },
        { "pressed", true, true, over (accentColour.withAlpha ((juce::uint8) 76)), accentColour },
        { "down flag alone", false, true, over (accentColour.withAlpha ((juce::uint8) 76)), textGrey },
    };

    // 40 x 40: face 37 wide, pips 4.81 across, each covering whole pixels.
    const juce::Point<int> pipPixels[] { { 12, 12 }, { 20, 20 }, { 27, 27 }, { 27, 12 }, { 12, 27 } };
    // The remaining points of the 3 x 3 pip grid plus two spots near the corners, all of which
    // must show the face fill.
    const juce::Point<int> emptyPixels[] { { 12, 20 }, { 27, 20 }, { 20, 12 }, { 20, 27 }, { 6, 6 }, { 33, 33 } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // Every case builds a fresh button, so nothing carries over from a previous case's paint.
        TestDiceButton dice;
        dice.setSize (40, 40);
        const auto image = paintFlags (dice, c.highlighted, c.down);

        // Each pip must cover its probe pixel fully, since the check is against the ink colour
        // with no blend.
        for (auto p : pipPixels)
            EXPECT_TRUE (near (at (image, p.x, p.y), c.ink)) << "pip at " << p.x << "," << p.y;
        // The empty grid points and corner spots must show the fill, which proves only five pips
        // are drawn.
        for (auto p : emptyPixels)
            EXPECT_TRUE (near (at (image, p.x, p.y), c.fill)) << "face at " << p.x << "," << p.y;

        // The 1.2-wide outline on x = 1.5 covers pixel column 1 entirely.
        EXPECT_TRUE (near (at (image, 1, 20), c.ink));
        // Column 38 and row 1 mirror column 1 on the far side and on the top edge of the 40-pixel
        // button.
        EXPECT_TRUE (near (at (image, 38, 20), c.ink));
        EXPECT_TRUE (near (at (image, 20, 1), c.ink));
        // Outside the face nothing is drawn.
        EXPECT_TRUE (near (at (image, -1, 20), background));
    }
}

// The name and button text stay "dice" in both languages; only the tooltip follows the language.
TEST (DiceButtonPaint, NameAndTooltip)
{
    {
        const ScopedLanguage swedishMode (true, false);
        DiceButton dice;
        // A fixed internal name, checked only under the first language scope.
        EXPECT_EQ (dice.getName(), "dice");
        EXPECT_EQ (dice.getButtonText(), "dice");
        EXPECT_EQ (dice.getTooltip(), juce::String::fromUTF8 ("Släng tärningen för bara den här sektionen"));
    }
    {
        const ScopedLanguage englishMode (true, true);
        DiceButton dice;
        EXPECT_EQ (dice.getButtonText(), "dice");
        EXPECT_EQ (dice.getTooltip(), "Roll the dice for just this section");
    }
}
