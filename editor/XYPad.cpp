/*
 * Edits two parameters by pointer: the pointer's position divided by the pad's size becomes the
 * normalised value of each axis, and each drag is bracketed by begin and end gestures. paint draws
 * a grid, four corner captions coloured by how close the current point is to each corner, a
 * crosshair and a puck whose halo grows with flash. The owner sets locked and flash and repaints.
 */
#include "XYPad.h"

#include "OmbrekLookAndFeel.h"
#include "Palette.h"
#include "TextTable.h"

namespace
{
const juce::Colour gridColour { 0xff1b1d21u };
const juce::Colour padOutline { 0xff33363cu };

// A pointer position divided by a size of 0 gives no number; it reads as 0.
float clampUnit (float value)
{
    // A positive position over a width of 0 is +infinity and clamps to 1; 0/0 fails the comparison
    // and becomes 0.
    return value >= 0.0f ? juce::jmin (value, 1.0f) : 0.0f;
}

struct CornerCaption
{
    const char* name;        // Swedish, UTF-8
    const char* description; // Swedish, UTF-8
    bool right;
    bool bottom;
};

// In drawing order; each corner's weight is given alongside in paint.
const CornerCaption cornerCaptions[4] {
    { "TORR", "dub · ett enda ping", false, false },
    { "SNED", "snubbel · kaos", true, false },
    { "FULL", "trä · fyllesväng", false, true },
    { "KALL", "metall · precision", true, true },
};
} // namespace

// At the centre every weight is 0.25, which is not above 0.25, so all four names show in the light
// colour.
juce::Colour cornerCaptionColour (float weight)
{
    if (weight > 0.25f)
        return accentColour;
    if (weight > 0.12f)
        return textLight;
    return textDim;
}

XYPad::XYPad (juce::RangedAudioParameter* mapx, juce::RangedAudioParameter* mapy)
    : mapxParameter (mapx),
      mapyParameter (mapy)
{
}

XYPad::~XYPad() = default;

void XYPad::mouseDown (const juce::MouseEvent& event)
{
    // A locked press begins no gesture and leaves dragging false, so the following drag and
    // release do nothing either.
    if (locked)
        return;

    dragging = true;
    if (mapxParameter != nullptr)
        mapxParameter->beginChangeGesture();
    if (mapyParameter != nullptr)
        mapyParameter->beginChangeGesture();
    // The press itself moves the point, so a click without movement still sets both values.
    setFromMouse (event.position);
}

void XYPad::mouseDrag (const juce::MouseEvent& event)
{
    // The lock is not checked here: a drag that began unlocked runs to its end.
    if (dragging)
        setFromMouse (event.position);
}

void XYPad::mouseUp (const juce::MouseEvent&)
{
    if (! dragging)
        return;

    dragging = false;
    if (mapxParameter != nullptr)
        mapxParameter->endChangeGesture();
    if (mapyParameter != nullptr)
        mapyParameter->endChangeGesture();
    // Runs after both gestures have closed, once per drag rather than once per move.
    if (onChange)
        onChange();
}

void XYPad::setFromMouse (juce::Point<float> position)
{
    // With the pointer at 120 on a 240-pixel-wide pad, x is 0.5.
    const float x = clampUnit (position.x / (float) getWidth());
    if (mapxParameter != nullptr)
        mapxParameter->setValueNotifyingHost (x);

    const float y = clampUnit (position.y / (float) getHeight());
    if (mapyParameter != nullptr)
        mapyParameter->setValueNotifyingHost (y);

    repaint();
}

void XYPad::paint (juce::Graphics& g)
{
    const float w = (float) getWidth();
    const float h = (float) getHeight();

    g.setColour (fieldBackground);
    g.fillRoundedRectangle (0.0f, 0.0f, w, h, 10.0f);

    // The clip is undone before the outline is drawn, so the outline falls outside the clipped
    // area.
    g.saveState();
    juce::Path clip;
    clip.addRoundedRectangle (1.0f, 1.0f, juce::jmax (w - 2.0f, 0.0f), juce::jmax (h - 2.0f, 0.0f), 10.0f);
    g.reduceClipRegion (clip);

    g.setColour (gridColour);
    for (int i = 1; i <= 9; ++i)
    {
        g.drawVerticalLine ((int) ((float) i * w / 10.0f), 0.0f, h);
        g.drawHorizontalLine ((int) ((float) i * h / 10.0f), 0.0f, w);
    }

    g.setColour (lineColour);
    g.drawVerticalLine ((int) (w * 0.5f), 0.0f, h);
    g.drawHorizontalLine ((int) (h * 0.5f), 0.0f, w);

    const float mx = mapxParameter != nullptr ? mapxParameter->getValue() : 0.0f;
    const float my = mapyParameter != nullptr ? mapyParameter->getValue() : 0.0f;
    const float x = juce::jlimit (0.0f, 1.0f, mx);
    const float y = juce::jlimit (0.0f, 1.0f, my);
    // Bilinear weights in the order of cornerCaptions; they add up to 1. At x 0.8, y 0.1 they are
    // 0.18, 0.72, 0.02 and 0.08: SNED is drawn in the accent colour, TORR light, the other two
    // dim.
    const float weights[4] { (1.0f - x) * (1.0f - y), x * (1.0f - y), (1.0f - x) * y, x * y };

    const auto nameFont = makeFont (24.0f, juce::Font::bold, 0.12f);
    const auto descriptionFont = makeFont (12.0f, juce::Font::plain, 0.0f);
    for (int corner = 0; corner < 4; ++corner)
    {
        const auto& caption = cornerCaptions[corner];
        const float cx = caption.right ? w - 216.0f : 16.0f;
        const auto justification = caption.right ? juce::Justification::right : juce::Justification::left;

        g.setColour (cornerCaptionColour (weights[corner]));
        g.setFont (nameFont);
        g.drawText (translate (caption.name),
                    juce::Rectangle<float> (cx, caption.bottom ? h - 42.0f : 12.0f, 200.0f, 30.0f),
                    justification, true);

        g.setColour (textGrey);
        g.setFont (descriptionFont);
        g.drawText (translate (caption.description),
                    juce::Rectangle<float> (cx, caption.bottom ? h - 58.0f : 40.0f, 200.0f, 16.0f),
                    justification, true);
    }

    // The puck follows the values as read; only the weights use clamped ones.
    const float px = w * mx;
    const float py = h * my;

    g.setColour (accentColour.withAlpha (locked ? 0.15f : 0.35f));
    g.drawVerticalLine ((int) px, 0.0f, h);
    g.drawHorizontalLine ((int) py, 0.0f, w);

    // Largest and faintest disc first; a hit widens and brightens them all.
    for (int i = 1; i <= 5; ++i)
    {
        // With no flash the radii run 34, 29, 24, 19 and 14, and the alphas 0.03 up to 0.15; at a
        // full flash the outer radius reaches 54.
        const float k = (float) (6 - i);
        const float r = 5.0f * k * (0.8f * flash + 1.0f) + 9.0f;
        g.setColour (accentColour.withAlpha ((flash + 0.6f) * 0.05f * (float) i));
        g.fillEllipse (px - r, py - r, 2.0f * r, 2.0f * r);
    }

    g.setColour (locked ? accentColour.withAlpha ((juce::uint8) 128) : accentColour);
    g.fillEllipse (px - 9.0f, py - 9.0f, 18.0f, 18.0f);
    g.setColour (textWhite.withAlpha (0.6f + 0.4f * flash));
    g.fillEllipse (px - 3.0f, py - 3.0f, 6.0f, 6.0f);

    g.restoreState();

    g.setColour (padOutline);
    // The half-pixel inset centres the 1-pixel stroke on whole pixels.
    g.drawRoundedRectangle (0.5f, 0.5f, juce::jmax (w - 1.0f, 0.0f), juce::jmax (h - 1.0f, 0.0f), 10.0f, 1.0f);
}
