// The sequencer rings: which dots are hits, which one is playing, by pixels.
#include <gtest/gtest.h>

#include "OmbrekProcessor.h"
#include "Palette.h"
#include "PixelTestSupport.h"
#include "ProcessorTestSupport.h"
#include "RingView.h"

#include <cmath>
#include <string>

namespace
{
// One character per step: 'H' large dot in the ring colour, '.' small dim
// dot, 'W' / 'w' large / small white dot; '?' anything else.
std::string readRing (const juce::Image& image, float cx, float cy, float radius, int steps, juce::Colour ringColour)
{
    // Samples one pixel per step at angle i * 2π / steps − π/2. Step 0 is at the top, and because
    // screen y runs downward the steps go clockwise.
    std::string dots;
    for (int i = 0; i < steps; ++i)
    {
        const float angle = (float) i * 6.2831855f / (float) steps - 1.5707964f;
        const int x = (int) std::floor (cx + std::cos (angle) * radius);
        const int y = (int) std::floor (cy + std::sin (angle) * radius);
        const auto centre = image.getPixelAt (x, y);

        // A 7-pixel dot covers some 20 whole pixels, a 3-pixel one at most 4.
        int solid = 0;
        for (int dy = -4; dy <= 4; ++dy)
            for (int dx = -4; dx <= 4; ++dx)
                if (image.getPixelAt (x + dx, y + dy) == centre)
                    ++solid;
        // The threshold 12 sits between the at most 4 pixels of a small dot and the roughly 20 of
        // a large one in the 9×9 window.
        const bool large = solid >= 12;

        // White is tested first, so the playing step reads W or w whatever its size.
        if (centre == textWhite)
            dots += large ? 'W' : 'w';
        else if (centre == ringColour && large)
            dots += 'H';
        else if (centre == textDim && ! large)
            dots += '.';
        else
            dots += '?';
    }
    return dots;
}

struct RingCase
{
    const char* name;
    int stepsA, hitsA, rotation, stepsB, hitsB;
    bool transportPlaying, sequencerOn;
    int stepA, stepB;
    const char* ringA;
    const char* ringB;
};
} // namespace

TEST (RingViewPaint, HitsAndPlayingStep)
{
    // The counter is taken modulo the steps: 19 on 8 steps marks step 3, and 5 on 4 steps marks
    // step 1. Stopped transport, a negative counter or the sequencer off shows no white dot. Hits
    // beyond the step count fill every dot.
    const RingCase cases[] {
        { "8/3 rotation 0, stopped", 8, 3, 0, 8, 3, false, true, 3, 3, "H..H..H.", "H..H..H." },
        { "8/3 rotation 1, stopped", 8, 3, 1, 8, 3, false, true, 3, 3, ".H..H..H", "H..H..H." },
        { "8/3 playing, counter 19 marks step 3", 8, 3, 0, 8, 3, true, true, 19, 2, "H..W..H.", "H.wH..H." },
        { "8/3 rotation 1 playing on a rest", 8, 3, 1, 4, 1, true, true, 11, 5, ".H.wH..H", "Hw.." },
        { "negative counter while playing", 8, 3, 0, 8, 3, true, true, -1, -5, "H..H..H.", "H..H..H." },
        { "sequencer off while playing", 8, 3, 0, 8, 3, true, false, 3, 3, "H..H..H.", "H..H..H." },
        { "no hits", 8, 0, 0, 5, 0, false, true, 0, 0, "........", "....." },
        { "more hits than steps", 6, 16, 4, 3, 9, false, true, 0, 0, "HHHHHH", "HHH" },
        { "16 steps, 5 hits, rotation 2", 16, 5, 2, 7, 2, false, true, 0, 0, "..H...H..H..H..H", "H...H.." },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        OmbrekProcessor processor;
        setParameter (processor, "seqstepsa", (float) c.stepsA);
        setParameter (processor, "seqhitsa", (float) c.hitsA);
        setParameter (processor, "seqrot", (float) c.rotation);
        setParameter (processor, "seqstepsb", (float) c.stepsB);
        setParameter (processor, "seqhitsb", (float) c.hitsB);
        setParameter (processor, "seqon", c.sequencerOn ? 1.0f : 0.0f);
        processor.transportPlaying.store (c.transportPlaying);
        processor.ringStepA.store (c.stepA);
        processor.ringStepB.store (c.stepB);

        RingView view (processor);
        view.setSize (100, 100);
        const auto image = paintToImage (view);

        // Centre (50, 50); ring A at 44, ring B at 0.58 of it.
        EXPECT_EQ (readRing (image, 50.0f, 50.0f, 44.0f, c.stepsA, accentColour), c.ringA);
        // Ring B's radius is 0.58 × 44 = 25.52.
        EXPECT_EQ (readRing (image, 50.0f, 50.0f, 0.58f * 44.0f, c.stepsB, secondAccentColour), c.ringB);
    }
}

// With two steps the dots sit at the top and bottom, so row 50 crosses only the circles, at x = 50
// − 44 = 6 and 50 − 25.52 = 24.48.
TEST (RingViewPaint, RingCirclesInLineColour)
{
    OmbrekProcessor processor;
    setParameter (processor, "seqstepsa", 2.0f);
    setParameter (processor, "seqstepsb", 2.0f);
    RingView view (processor);
    view.setSize (100, 100);
    const auto image = paintToImage (view);
    // Left of the centre, between the dots at the top and bottom: the circles
    // (1 wide, half covering two pixel columns each).
    auto strongest = [&] (int x0, int x1)
    {
        juce::Colour best;
        for (int x = x0; x <= x1; ++x)
            if (image.getPixelAt (x, 50).getAlpha() > best.getAlpha())
                best = image.getPixelAt (x, 50);
        return best;
    };
    for (auto [x0, x1] : { std::pair { 3, 9 }, std::pair { 21, 28 } }) // ring A at x = 6, ring B at 24.48
    {
        const auto pixel = strongest (x0, x1);
        EXPECT_GE (pixel.getAlpha(), 100);
        EXPECT_LE (std::abs (pixel.getRed() - lineColour.getRed()), 3);
        EXPECT_LE (std::abs (pixel.getGreen() - lineColour.getGreen()), 3);
        EXPECT_LE (std::abs (pixel.getBlue() - lineColour.getBlue()), 3);
    }
    // The centre pixel must be fully transparent.
    EXPECT_EQ (image.getPixelAt (50, 50).getAlpha(), 0) << "nothing else is drawn";
}
