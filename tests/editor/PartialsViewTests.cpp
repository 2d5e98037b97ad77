// The partials display: bar positions and heights, by pixels.
#include <gtest/gtest.h>

#include "Palette.h"
#include "PartialsView.h"
#include "PixelTestSupport.h"

namespace
{
// Rows of a pixel column that are the accent colour, as [first, last].
std::pair<int, int> accentRows (const juce::Image& image, int x)
{
    int first = -1, last = -1;
    for (int y = 0; y < image.getHeight(); ++y)
        if (image.getPixelAt (x, y) == accentColour)
        {
            if (first < 0)
                first = y;
            last = y;
        }
    return { first, last };
}

} // namespace

TEST (PartialsViewPaint, FreshViewStacksSixMinimalBarsAtFourPercent)
{
    PartialsView view;
    view.setSize (404, 66);
    const auto image = paintToImage (view);

    // Ratio 0 is drawn at ratio 1: x = 0.04 * 404 = 16.16; the bars are 4
    // high, standing on the baseline 66 - 16 = 50.
    EXPECT_EQ (accentRows (image, 16), std::make_pair (46, 49));
    EXPECT_EQ (accentRows (image, 17), std::make_pair (46, 49));

    // The glow beside the core, six translucent layers deep.
    juce::Colour glow = fieldBackground;
    for (int layer = 0; layer < 6; ++layer)
        glow = glow.overlaidWith (accentColour.withAlpha ((juce::uint8) 64));
    EXPECT_TRUE (near (image.getPixelAt (14, 47), glow, 4));
    EXPECT_TRUE (near (image.getPixelAt (14, 45), fieldBackground));

    EXPECT_TRUE (near (image.getPixelAt (200, 30), fieldBackground));
    EXPECT_TRUE (near (image.getPixelAt (0, 30), lineColour));
    EXPECT_TRUE (near (image.getPixelAt (403, 30), lineColour));

    // "0.00" under the bars, in grey, and nothing under any other spot.
    EXPECT_GE (countNear (image, { 0, 52, 40, 12 }, textGrey, 30), 3);
    EXPECT_EQ (countNear (image, { 100, 52, 200, 12 }, textGrey, 30), 0);
}

TEST (PartialsViewPaint, PositionsAndHeights)
{
    PartialsView view;
    view.setSize (404, 66);
    // Room for bars: 66 - 20 = 46.
    view.ratios = { 0.5f, 6.2f, 1.0f, 1.0f, 1.0f, 6.5f };
    view.amplitudes = { 1.0f, 0.5f, 0.0f, 0.05f, 0.0f, 3.0f };
    const auto image = paintToImage (view);

    // Below 1 counts as 1 (4 %), a full amplitude fills the room.
    EXPECT_EQ (accentRows (image, 16), std::make_pair (4, 49));
    // 6.2 sits at 96 %: 387.84; half amplitude is 23 high.
    EXPECT_EQ (accentRows (image, 387), std::make_pair (27, 49));
    // Above 6.2 lies further right (6.5 at 397.46); an amplitude above 1 is
    // held to the room.
    EXPECT_EQ (accentRows (image, 397), std::make_pair (4, 49));
    // Between the bars nothing.
    EXPECT_EQ (accentRows (image, 200), std::make_pair (-1, -1));

    // The label of 6.20 under its bar.
    EXPECT_GE (countNear (image, { 366, 52, 44, 12 }, textGrey, 30), 3);
}
