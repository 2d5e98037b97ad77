// The page's one fixed layout: every child at absolute page pixels. Nothing
// scales with the page's size; the painted parts (PanelPaint.cpp) are drawn
// at coordinates that fit these bounds.

#include "OmbrekPanel.h"

namespace
{
// A slider without the "big" property counts as small.
bool isBig(const Knob& knob)
{
    return (bool) knob.slider.getProperties().getWithDefault("big", false);
}

int captionHeight(const Knob& knob)
{
    return isBig(knob) ? 20 : 14;
}
} // namespace

// Each of the three knobs is 78 wide on a 79-pixel pitch starting at x 28, giving x 28, 107 and
// 186. Its slider starts 2 pixels below its caption and is the text box height plus 62 tall. All
// three pointers must be non-null.
void OmbrekPanel::placeKnobColumn(Knob* first, Knob* second, Knob* third, int top)
{
    int x = 28;
    for (auto* knob : { first, second, third })
    {
        const int c = captionHeight(*knob);
        knob->caption.setBounds(x, top, 78, c);
        knob->slider.setBounds(x, top + c + 2, 78, knob->slider.getTextBoxHeight() + 62);
        x += 79;
    }
}

// The caption is clipped to the area's height, but the slider's height is extraHeight plus its
// text box height, so it can reach below the area. For example, a small knob in an 84-pixel area
// gets a 14-pixel caption and a slider from y + 16 that is 40 plus the text box tall.
void OmbrekPanel::placeKnob(Knob* knob, juce::Rectangle<int> area, int extraHeight)
{
    const int c = juce::jmin(captionHeight(*knob), area.getHeight());
    knob->caption.setBounds(area.getX(), area.getY(), area.getWidth(), c);
    knob->slider.setBounds(area.getX(), area.getY() + c + 2, area.getWidth(),
                           extraHeight + knob->slider.getTextBoxHeight());
}

void OmbrekPanel::resized()
{
    // The constructor's setSize is the first call that may lay out; anything
    // earlier (or a half-built page) leaves every bound alone.
    if (xyPad == nullptr || hammerKnob == nullptr || decayKnob == nullptr || gateKnob == nullptr
        || seqspreadKnob == nullptr)
        return;
    for (const auto& b : lockButtons)
        if (b == nullptr)
            return;
    for (const auto& b : densityButtons)
        if (b == nullptr)
            return;
    for (const auto& b : historyButtons)
        if (b == nullptr)
            return;

    // All bounds are absolute page pixels and do not depend on getWidth or getHeight.
    channelBox.setBounds(636, 30, 128, 32);
    presetBox.setBounds(774, 30, 196, 32);
    sectionDice[0].setBounds(240, 90, 22, 22);
    sectionDice[1].setBounds(240, 224, 22, 22);
    sectionDice[2].setBounds(1070, 90, 22, 22);
    seedField.setBounds(992, 36, 96, 32);

    placeKnobColumn(hammerKnob, hardnessKnob, snapKnob, 112);
    placeKnobColumn(scaleKnob, driftKnob, lrKnob, 246);
    placeKnobColumn(octaveKnob, outputKnob, gateKnob, 380);

    xyPad->setBounds(292, 94, 404, 404);
    partialsView.setBounds(292, 526, 404, 66);

    Knob* const macros[] = { materialKnob, dustKnob, slapKnob, decayKnob };
    // i % 2 picks the column and i / 2 the row, so i = 3 (decayKnob) gets x 913 and y 374. Each
    // area starts 16 pixels below the 236-tall macro box that paint draws at y 112 + 246 * row.
    for (int i = 0; i < 4; ++i)
        placeKnob(macros[i], { 724 + 189 * (i % 2), 128 + 246 * (i / 2), 179, 206 }, 120);

    soundDice.setBounds(1350, 90, 22, 22);
    bodyBox.setBounds(1120, 116, 252, 26);
    exciterBox.setBounds(1120, 148, 252, 26);

    placeKnob(thumpKnob, { 1120, 182, 84, 84 }, 40);
    placeKnob(tailKnob, { 1204, 182, 84, 84 }, 40);
    placeKnob(floorKnob, { 1288, 182, 84, 84 }, 40);
    placeKnob(voicesKnob, { 1120, 266, 70, 84 }, 40);
    placeKnob(wanderKnob, { 1190, 266, 70, 84 }, 40);

    knockButton.setBounds(1266, 286, 106, 44);
    sequenceDice.setBounds(1350, 358, 22, 22);
    playButton.setBounds(1120, 384, 124, 28);
    seqrateBox.setBounds(1250, 384, 122, 28);
    ringView.setBounds(1120, 418, 100, 100);

    placeKnob(seqstepsaKnob, { 1226, 420, 73, 84 }, 40);
    placeKnob(seqhitsaKnob, { 1299, 420, 73, 84 }, 40);
    placeKnob(seqrotKnob, { 1120, 520, 84, 84 }, 40);
    placeKnob(seqstepsbKnob, { 1204, 520, 84, 84 }, 40);
    placeKnob(seqhitsbKnob, { 1288, 520, 84, 84 }, 40);
    placeKnob(seqskewKnob, { 1120, 606, 84, 84 }, 40);
    placeKnob(seqnoteKnob, { 1204, 606, 84, 84 }, 40);
    placeKnob(seqspreadKnob, { 1288, 606, 84, 84 }, 40);

    rollButton.setBounds(28, 626, 120, 50);
    nudgeButton.setBounds(158, 626, 110, 50);
    for (int i = 0; i < 3; ++i)
        lockButtons[(size_t) i]->setBounds(292 + 78 * i, 634, 72, 32);
    for (int i = 0; i < 8; ++i)
        densityButtons[(size_t) i]->setBounds(552 + 24 * i, 634, 20, 32);
    for (int i = 0; i < 8; ++i)
        historyButtons[(size_t) i]->setBounds(808 + 36 * i, 634, 32, 32);
}
