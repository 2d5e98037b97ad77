// The map pad: gestures and values through a parameter listener, and its
// painting checked by pixels.
#include <gtest/gtest.h>

#include "LanguageTestSupport.h"
#include "MouseTestSupport.h"
#include "Palette.h"
#include "PixelTestSupport.h"
#include "XYPad.h"

#include <string>
#include <vector>

namespace
{
// Just the two map parameters, as the pad sees them in the plug-in.
struct MapProcessor final : juce::AudioProcessor
{
    // Two float parameters, mapx and mapy, each with range 0 to 1 and default 0.5; their
    // normalised and real values are the same. The remaining overrides are empty stubs that
    // AudioProcessor requires.
    MapProcessor()
        : parameters (*this, nullptr, "MAP",
                      { std::make_unique<juce::AudioParameterFloat> ("mapx", "mapx", 0.0f, 1.0f, 0.5f),
                        std::make_unique<juce::AudioParameterFloat> ("mapy", "mapy", 0.0f, 1.0f, 0.5f) })
    {
    }

    const juce::String getName() const override { return "map"; }
    void prepareToPlay (double, int) override {}
    void releaseResources() override {}
    void processBlock (juce::AudioBuffer<float>&, juce::MidiBuffer&) override {}
    double getTailLengthSeconds() const override { return 0.0; }
    bool acceptsMidi() const override { return false; }
    bool producesMidi() const override { return false; }
    juce::AudioProcessorEditor* createEditor() override { return nullptr; }
    bool hasEditor() const override { return false; }
    int getNumPrograms() override { return 1; }
    int getCurrentProgram() override { return 0; }
    void setCurrentProgram (int) override {}
    const juce::String getProgramName (int) override { return {}; }
    void changeProgramName (int, const juce::String&) override {}
    void getStateInformation (juce::MemoryBlock&) override {}
    void setStateInformation (const void*, int) override {}

    juce::AudioProcessorValueTreeState parameters;
};

// What the host would see: gestures and value changes, in order.
struct HostLog final : juce::AudioProcessorParameter::Listener
{
    // Formats the value to four decimals, which is why the expected strings read "x = 0.2500";
    // index 0 is mapx because it was added first.
    void parameterValueChanged (int index, float value) override
    {
        events.push_back (axis (index) + " = " + juce::String (value, 4).toStdString());
    }

    void parameterGestureChanged (int index, bool starting) override
    {
        events.push_back ((starting ? "begin " : "end ") + axis (index));
    }

    // Any index other than 0 is reported as "y".
    static std::string axis (int index) { return index == 0 ? "x" : "y"; }

    std::vector<std::string> events;
};

struct PadFixture
{
    // Members initialise in declaration order: processor, then the two parameter pointers, then
    // pad, which takes those pointers; moving pad above them would hand it uninitialised pointers.
    PadFixture()
        : mapx (processor.parameters.getParameter ("mapx")),
          mapy (processor.parameters.getParameter ("mapy")),
          pad (mapx, mapy)
    {
        // At 404 pixels, the positions 101, 202 and 303 map to 0.25, 0.5 and 0.75 on both axes, as
        // the gesture cases expect.
        pad.setSize (404, 404);
        pad.onChange = [this] { ++changes; };
        // The log listens on the parameters themselves, so it sees gestures and values in the
        // order a host would get them.
        mapx->addListener (&log);
        mapy->addListener (&log);
    }

    ~PadFixture()
    {
        // Detaches the log in the destructor body, while the parameters and log are both still
        // alive.
        mapx->removeListener (&log);
        mapy->removeListener (&log);
    }

    // Sets the map point directly, without any mouse gesture, for the paint tests.
    void setPoint (float x, float y)
    {
        mapx->setValueNotifyingHost (x);
        mapy->setValueNotifyingHost (y);
    }

    MapProcessor processor;
    juce::RangedAudioParameter* mapx;
    juce::RangedAudioParameter* mapy;
    XYPad pad;
    HostLog log;
    int changes = 0;
};

struct Step
{
    // lock sets pad.locked to true and ignores x and y.
    enum Kind { down, drag, up, lock } kind;
    float x = 0.0f, y = 0.0f;
};

struct GestureCase
{
    const char* name;
    std::vector<Step> steps;
    std::vector<std::string> expected;
    // Number of onChange calls expected for the whole case.
    int changes;
    float finalX, finalY;
};
} // namespace

// The cases show a click at (101, 303) gives x 0.25 and y 0.75, so y grows downward. Positions
// beyond the pad clamp to 0 or 1. onChange fires once per gesture, not once per move, and nothing
// happens without a press or after locking before the press. A lock set mid-drag does not stop
// that drag.
TEST (XYPadGestures, OneGesturePerAxisPerDrag)
{
    const std::vector<std::string> none;
    const GestureCase cases[] {
        { "click without movement",
          { { Step::down, 101, 303 }, { Step::up, 101, 303 } },
          { "begin x", "begin y", "x = 0.2500", "y = 0.7500", "end x", "end y" },
          1, 0.25f, 0.75f },
        { "drag outside the pad",
          { { Step::down, 202, 101 }, { Step::drag, -50, 500 }, { Step::drag, 600, -20 }, { Step::up, 600, -20 } },
          { "begin x", "begin y", "x = 0.5000", "y = 0.2500", "x = 0.0000", "y = 1.0000",
            "x = 1.0000", "y = 0.0000", "end x", "end y" },
          1, 1.0f, 0.0f },
        { "press while locked",
          { { Step::lock }, { Step::down, 101, 101 }, { Step::drag, 303, 303 }, { Step::up, 303, 303 } },
          none, 0, 0.5f, 0.5f },
        { "lock switched on mid-drag",
          { { Step::down, 101, 101 }, { Step::lock }, { Step::drag, 303, 303 }, { Step::up, 303, 303 } },
          { "begin x", "begin y", "x = 0.2500", "y = 0.2500", "x = 0.7500", "y = 0.7500", "end x", "end y" },
          1, 0.75f, 0.75f },
        { "drag and release without a press",
          { { Step::drag, 303, 303 }, { Step::up, 303, 303 } },
          none, 0, 0.5f, 0.5f },
        { "two drags",
          { { Step::down, 0, 0 }, { Step::up, 0, 0 }, { Step::down, 404, 404 }, { Step::up, 404, 404 } },
          { "begin x", "begin y", "x = 0.0000", "y = 0.0000", "end x", "end y",
            "begin x", "begin y", "x = 1.0000", "y = 1.0000", "end x", "end y" },
          2, 1.0f, 1.0f },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // A fresh fixture per case, so values start at 0.5 and the log and counter start empty.
        PadFixture f;
        for (const auto& step : c.steps)
        {
            switch (step.kind)
            {
                case Step::down: f.pad.mouseDown (mouseEventAt (f.pad, { step.x, step.y })); break;
                case Step::drag: f.pad.mouseDrag (mouseEventAt (f.pad, { step.x, step.y })); break;
                case Step::up: f.pad.mouseUp (mouseEventAt (f.pad, { step.x, step.y })); break;
                case Step::lock: f.pad.locked = true; break;
            }
        }
        EXPECT_EQ (f.log.events, c.expected);
        EXPECT_EQ (f.changes, c.changes);
        // After every case, including ignored ones, the pad must not be left dragging.
        EXPECT_FALSE (f.pad.dragging);
        EXPECT_FLOAT_EQ (f.mapx->getValue(), c.finalX);
        EXPECT_FLOAT_EQ (f.mapy->getValue(), c.finalY);
    }
}

// Gestures and painting must complete with null parameters and no onChange set.
TEST (XYPadGestures, WorksWithoutOnChangeOrParameters)
{
    XYPad pad (nullptr, nullptr);
    pad.setSize (100, 100);
    pad.mouseDown (mouseEventAt (pad, { 10.0f, 10.0f }));
    pad.mouseDrag (mouseEventAt (pad, { 20.0f, 20.0f }));
    pad.mouseUp (mouseEventAt (pad, { 20.0f, 20.0f }));
    EXPECT_FALSE (pad.dragging);

    juce::Image image (juce::Image::ARGB, 100, 100, true);
    juce::Graphics g (image);
    pad.paintEntireComponent (g, false);
}

TEST (XYPadPaint, CornerCaptionColourThresholds)
{
    const std::pair<float, juce::Colour> cases[] {
        { 1.0f, accentColour }, { 0.9f, accentColour }, { 0.2500001f, accentColour },
        { 0.25f, textLight },   { 0.1200001f, textLight },
        { 0.12f, textDim },     { 0.1f, textDim },       { 0.0f, textDim },
    };
    for (const auto& [weight, colour] : cases)
        EXPECT_EQ (cornerCaptionColour (weight), colour) << "weight " << weight;
}

// Corner order is top-left, top-right, bottom-left, bottom-right, matching the four name
// rectangles below.
TEST (XYPadPaint, CornerNamesFollowTheirWeights)
{
    struct PointCase
    {
        float x, y;
        juce::Colour torr, sned, full, kall;
    };
    const PointCase cases[] {
        { 0.5f, 0.5f, textLight, textLight, textLight, textLight }, // every weight exactly 0.25
        { 0.0f, 0.0f, accentColour, textDim, textDim, textDim },
        { 0.1f, 0.0f, accentColour, textDim, textDim, textDim },   // 0.9, 0.1, 0, 0
        { 1.0f, 1.0f, textDim, textDim, textDim, accentColour },
    };
    const juce::Colour candidates[] { accentColour, textLight, textDim };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.x) + ", " + juce::String (c.y));
        PadFixture f;
        f.setPoint (c.x, c.y);
        const auto image = paintToImage (f.pad);

        // Name rectangles, cut short of the description next to them.
        const std::pair<juce::Rectangle<int>, juce::Colour> names[] {
            { { 16, 12, 200, 26 }, c.torr },
            { { 404 - 216, 12, 200, 26 }, c.sned },
            { { 16, 404 - 42, 200, 26 }, c.full },
            { { 404 - 216, 404 - 42, 200, 26 }, c.kall },
        };
        for (const auto& [area, expected] : names)
        {
            for (auto candidate : candidates)
            {
                // Tolerance 2; the expected colour must cover at least 20 pixels of the name and
                // the other two candidates none.
                const int count = countNear (image, area, candidate, 2);
                if (candidate == expected)
                    EXPECT_GE (count, 20) << "name at " << area.toString() << " lacks " << candidate.toDisplayString (true);
                else
                    EXPECT_EQ (count, 0) << "name at " << area.toString() << " has " << candidate.toDisplayString (true);
            }
        }
    }
}

// Samples fixed pixels for the grid, the centre line at x 202, the outline on both edges, the bare
// field and the crosshair, then checks the glow and puck under three looks.
TEST (XYPadPaint, GridCrossOutlineCrosshairGlowAndPuck)
{
    // Point (0.33, 0.7): puck at (133.32, 282.8), clear of the grid lines at
    // x 121 and 161 and of the centre cross at 202.
    const juce::Colour grid (0xff1b1d21u), outline (0xff33363cu);
    struct LookCase
    {
        const char* name;
        bool locked;
        float flash;
        std::vector<float> glowAlphas; // the discs covering (148, 267), about 21.5 from the point
        float crosshairAlpha;
    };
    const LookCase cases[] {
        { "at rest", false, 0.0f, { 0.03f, 0.06f, 0.09f }, 0.35f },
        { "right after a hit", false, 1.0f, { 0.08f, 0.16f, 0.24f, 0.32f }, 0.35f },
        { "locked", true, 0.0f, { 0.03f, 0.06f, 0.09f }, 0.15f },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        PadFixture f;
        f.setPoint (0.33f, 0.7f);
        f.pad.locked = c.locked;
        // Lock and flash are set on the pad directly instead of through a gesture or a hit.
        f.pad.flash = c.flash;
        const auto image = paintToImage (f.pad);

        EXPECT_TRUE (near (image.getPixelAt (40, 100), grid));
        EXPECT_TRUE (near (image.getPixelAt (202, 100), lineColour));
        EXPECT_TRUE (near (image.getPixelAt (0, 100), outline));
        EXPECT_TRUE (near (image.getPixelAt (403, 100), outline));
        EXPECT_TRUE (near (image.getPixelAt (100, 100), fieldBackground));

        // Crosshair: the vertical line at x = 133, far from the glow.
        EXPECT_TRUE (near (image.getPixelAt (133, 100), fieldBackground.overlaidWith (accentColour.withAlpha (c.crosshairAlpha))));

        // Expected glow: each covering disc's accent alpha is overlaid on the background in turn.
        // A flash of 1 gives four discs with larger alphas instead of three.
        juce::Colour glow = fieldBackground;
        for (float alpha : c.glowAlphas)
            glow = glow.overlaidWith (accentColour.withAlpha (alpha));
        EXPECT_TRUE (near (image.getPixelAt (148, 267), glow, 3));

        // The puck's ring, outside the centre dot; locked it is half transparent
        // over all five glow discs.
        juce::Colour puck = accentColour;
        // When locked, the ring is drawn at alpha 128 over the background plus all five glow
        // discs.
        if (c.locked)
        {
            puck = fieldBackground;
            for (float alpha : { 0.03f, 0.06f, 0.09f, 0.12f, 0.15f })
                puck = puck.overlaidWith (accentColour.withAlpha (alpha));
            puck = puck.overlaidWith (accentColour.withAlpha ((juce::uint8) 128));
        }
        EXPECT_TRUE (near (image.getPixelAt (139, 284), puck, 3));

        // The centre dot over the opaque puck (where both crosshair lines meet).
        if (! c.locked)
        {
            // Dot alpha is 0.6 at rest and 1.0 right after a hit; it is skipped when locked
            // because the puck under it is not opaque there.
            EXPECT_TRUE (near (image.getPixelAt (133, 282), accentColour.overlaidWith (textWhite.withAlpha (0.6f + 0.4f * c.flash)), 3));
        }
    }
}

TEST (XYPadPaint, CornerTextsAreTranslatedAtPaintTime)
{
    // One pad painted twice, so only the language differs between the two images.
    PadFixture f;
    juce::Image swedish, english;
    {
        const ScopedLanguage swedishMode (true, false);
        swedish = paintToImage (f.pad);
    }
    {
        const ScopedLanguage englishMode (true, true);
        english = paintToImage (f.pad);
    }

    // True at the first pixel that differs inside the area.
    auto differs = [&] (juce::Rectangle<int> area)
    {
        for (int y = area.getY(); y < area.getBottom(); ++y)
            for (int x = area.getX(); x < area.getRight(); ++x)
                if (swedish.getPixelAt (x, y) != english.getPixelAt (x, y))
                    return true;
        return false;
    };
    EXPECT_TRUE (differs ({ 16, 12, 200, 30 })) << "TORR reads DRY";
    EXPECT_TRUE (differs ({ 16, 40, 200, 16 })) << "its description changes too";
    // A corner whose text is the same in both languages must paint identical pixels.
    EXPECT_FALSE (differs ({ 16, 404 - 42, 200, 30 })) << "FULL is the same in both";
}
