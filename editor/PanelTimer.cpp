// The page's 33 ms refresh: hit flash, the live views, the seed text and the
// lit segments and slots, and the two painted strips that follow parameters.

#include "OmbrekPanel.h"

#include "OmbrekProcessor.h"
#include "Partials.h"

void OmbrekPanel::timerCallback()
{
    if (xyPad == nullptr)
        return;

    // Any change of the counter is a hit, also a smaller value after a reset;
    // several hits between two ticks give one flash.
    const int hits = processor.hitCounter.load();
    if (hits == lastHitCount)
        xyPad->flash *= 0.82f;
    else
    {
        lastHitCount = hits;
        xyPad->flash = 1.0f;
    }

    xyPad->repaint();
    ringView.repaint();

    // The view always shows the map's partials (body 0), whatever body is chosen.
    const PartialSet partials = computePartials(getParameterValue("mapx"), getParameterValue("mapy"),
                                                juce::roundToInt(getParameterValue("scale")), 0);
    for (size_t i = 0; i < 6; ++i)
    {
        partialsView.ratios[i] = partials.ratio[i];
        partialsView.amplitudes[i] = partials.amp[i];
    }
    partialsView.repaint();

    // Without a notification, so the timer never triggers a seed roll, and
    // never while the user is typing a seed.
    if (! seedField.isBeingEdited())
        seedField.setText("#" + juce::String(juce::roundToInt(getParameterValue("seed"))).paddedLeft('0', 4),
                          juce::dontSendNotification);

    const int hitsOfEight = juce::roundToInt(getParameterValue("density") * 8.0f);
    const int entries = (int) history.size();
    for (int i = 0; i < 8; ++i)
    {
        auto& segment = *densityButtons[(size_t) i];
        const bool segmentLit = i < hitsOfEight;
        if (segment.lit != segmentLit)
        {
            segment.lit = segmentLit;
            segment.repaint();
        }

        auto& slot = *historyButtons[(size_t) i];
        const bool slotExists = i < entries;
        const bool slotLit = i == historyIndex;
        if (slot.exists != slotExists || slot.lit != slotLit)
        {
            slot.exists = slotExists;
            slot.lit = slotLit;
            slot.repaint();
        }
    }

    // The density caption and the map read-out.
    for (const juce::Rectangle<int> strip : { juce::Rectangle<int>(548, 610, 220, 22),
                                              juce::Rectangle<int>(292, 500, 404, 22) })
    {
        const auto area = strip.getIntersection(getLocalBounds());
        if (! area.isEmpty())
            repaint(area);
    }
}
