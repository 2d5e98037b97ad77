#include "RingView.h"

#include "OmbrekProcessor.h"
#include "Palette.h"
#include "Sequencer.h"

namespace
{
// A sequencer parameter in its own units, rounded as the sequencer rounds it.
int readWhole (juce::AudioProcessorValueTreeState& parameters, const char* parameterId)
{
    if (auto* value = parameters.getRawParameterValue (parameterId))
        return juce::roundToInt (value->load());
    return 0;
}
} // namespace

RingView::RingView (OmbrekProcessor& source)
    : processor (&source)
{
}

void RingView::paint (juce::Graphics& g)
{
    auto& parameters = processor->parameters;
    const bool playing = processor->transportPlaying.load() && readWhole (parameters, "seqon") > 0;

    const float w = (float) getWidth();
    const float h = (float) getHeight();
    const float cx = w * 0.5f;
    const float cy = h * 0.5f;
    const float radius = juce::jmin (w, h) * 0.5f - 6.0f;

    drawRing (g, cx, cy, playing,
              readWhole (parameters, "seqstepsa"), readWhole (parameters, "seqhitsa"),
              readWhole (parameters, "seqrot"), processor->ringStepA.load(),
              radius, accentColour);
    // Ring B has no rotation of its own: its pattern always starts at the top.
    drawRing (g, cx, cy, playing,
              readWhole (parameters, "seqstepsb"), readWhole (parameters, "seqhitsb"),
              0, processor->ringStepB.load(),
              0.58f * radius, secondAccentColour);
}

void RingView::drawRing (juce::Graphics& g, float cx, float cy, bool playing,
                         int steps, int hits, int rotation, int stepCounter,
                         float radius, juce::Colour colour) const
{
    g.setColour (lineColour);
    g.drawEllipse (cx - radius, cy - radius, 2.0f * radius, 2.0f * radius, 1.0f);

    // The published counter is not reduced to the ring; negative means none yet.
    const int current = (playing && stepCounter >= 0) ? stepCounter % juce::jmax (steps, 1) : -1;

    for (int i = 0; i < steps; ++i)
    {
        // Step 0 at the top, running clockwise (y grows downwards).
        const float angle = (float) i * 6.2831855f / (float) steps - 1.5707964f;
        const float x = cx + std::cos (angle) * radius;
        const float y = cy + std::sin (angle) * radius;

        const bool hit = isEuclideanHit (steps, hits, rotation, i);
        const float diameter = hit ? 7.0f : 3.0f;

        g.setColour (i == current ? textWhite : (hit ? colour : textDim));
        g.fillEllipse (x - diameter / 2.0f, y - diameter / 2.0f, diameter, diameter);
    }
}
