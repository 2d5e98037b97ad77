// Everything on the page that is not a child component: background, panel,
// title, seed box, section rules and headings, the guard-rail read-outs, the
// map read-out, the macro boxes and the captions of the bottom strip.

#include "OmbrekPanel.h"

#include "Palette.h"
#include "TextTable.h"

#include <cmath>

namespace
{
const juce::Colour macroBoxFill { 0xff1c1e22u };
const juce::Colour seedBoxOutline { 0xff2e3137u };

void drawRule(juce::Graphics& g, int x, int y, int width, int height)
{
    g.setColour(lineColour);
    g.fillRect(x, y, width, height);
}
} // namespace

void OmbrekPanel::drawHeading(juce::Graphics& g, const juce::String& text, int x, int y) const
{
    g.setColour(textGrey);
    g.setFont(makeFont(11.0f, juce::Font::bold, 0.24f));
    g.drawText(::translate(text), x, y, 300, 14, juce::Justification::centredLeft, true);
}

void OmbrekPanel::drawReadout(juce::Graphics& g, const juce::String& text, int x, int y, int width) const
{
    g.setColour(controlOutline);
    g.drawRoundedRectangle((float) x + 0.5f, (float) y + 0.5f, (float) width, 24.0f, 4.0f, 1.0f);
    g.setColour(textLight);
    g.setFont(monospacedFont(11.0f));
    g.drawText(::translate(text), x, y, width, 25, juce::Justification::centred, true);
}

void OmbrekPanel::drawCaption(juce::Graphics& g, const juce::String& text, int x, int y, int width,
                              juce::Justification justification) const
{
    g.setColour(textGrey);
    g.setFont(makeFont(9.0f, juce::Font::bold, 0.22f));
    g.drawText(::translate(text), x, y, width, 12, justification, true);
}

void OmbrekPanel::paint(juce::Graphics& g)
{
    const int w = getWidth();
    const int h = getHeight();

    // 1-2. Background and the rounded panel, half a pixel in so the hairline is crisp.
    g.fillAll(pageBackground);
    const juce::Rectangle<float> panel(0.5f, 0.5f, (float) juce::jmax(0, w - 1), (float) juce::jmax(0, h - 1));
    g.setColour(panelFill);
    g.fillRoundedRectangle(panel, 14.0f);
    g.setColour(lineColour);
    g.drawRoundedRectangle(panel, 14.0f, 1.0f);

    // 3-4. Title and subtitle.
    g.setColour(textWhite);
    g.setFont(makeFont(42.0f, juce::Font::bold, 0.14f));
    g.drawText(::translate("OMBREK"), 28, 20, 250, 48, juce::Justification::centredLeft, true);
    g.setColour(textGrey);
    g.setFont(makeFont(11.0f, juce::Font::bold, 0.22f));
    g.drawText(::translate("MIKROTONAL KNACK-RESONATOR"), 270, 30, 340, 16, juce::Justification::centredLeft, true);

    // 5-6. The well behind the seed field and its caption.
    g.setColour(fieldBackground);
    g.fillRoundedRectangle(984.0f, 18.0f, 108.0f, 54.0f, 6.0f);
    g.setColour(seedBoxOutline);
    g.drawRoundedRectangle(984.5f, 18.5f, 107.0f, 53.0f, 6.0f, 1.0f);
    g.setColour(textGrey);
    g.setFont(makeFont(9.0f, juce::Font::bold, 0.2f));
    g.drawText(::translate("FRÖ"), 996, 24, 80, 12, juce::Justification::centredLeft, true);

    // 7-10. The left column's sections.
    drawRule(g, 28, 82, 1344, 1);
    drawHeading(g, juce::String::fromUTF8("SLAGET"), 28, 94);
    drawRule(g, 28, 218, 236, 1);
    drawHeading(g, juce::String::fromUTF8("DET SKEVA"), 28, 228);
    drawRule(g, 28, 352, 236, 1);
    drawHeading(g, juce::String::fromUTF8("UT"), 28, 362);
    drawRule(g, 28, 486, 236, 1);
    drawHeading(g, juce::String::fromUTF8("SKYDDSRÄCKE"), 28, 496);

    // 11-13. Guard-rail read-outs: floor cutoff, voice cap, longest decay.
    const float floorValue = getParameterValue("floor");
    const int cutoffHz = juce::roundToInt(60.0f * std::pow(10.0f, floorValue));
    drawReadout(g, "HP " + juce::String(cutoffHz) + " Hz", 28, 518, 84);

    const int voices = juce::roundToInt(getParameterValue("voices"));
    drawReadout(g, ::translate("MAX ") + juce::String(voices) + ::translate(juce::String::fromUTF8(" RÖSTER")), 118, 518,
                110);

    const int decayBoundMs = juce::roundToInt((getParameterValue("tail") * 4.0f + 1.0f) * 300.0f);
    drawReadout(g, ::translate(juce::String::fromUTF8("DECAY ≤ ")) + juce::String(decayBoundMs) + " ms", 28, 548, 150);

    // 14-16. Headings of the right-hand column and its divider.
    drawHeading(g, "MER LJUD", 1120, 94);
    drawRule(g, 1120, 352, 252, 1);
    drawHeading(g, "SKEV SEKVENS", 1120, 362);
    drawRule(g, 1106, 94, 1, 590);

    // 17. Kick note read-out (middle C = C3).
    const int kickNote = juce::roundToInt(getParameterValue("kicknote"));
    drawReadout(g, "KICK " + juce::MidiMessage::getMidiNoteName(kickNote, true, true, 3) + " / SIDECHAIN = CHOKE", 28,
                578, 236);

    // 18-19. Overtones heading and the map read-out: how much of each corner sounds.
    drawHeading(g, juce::String::fromUTF8("ÖVERTONER"), 292, 506);
    const auto weights = CornerWeights::atPoint(getParameterValue("mapx"), getParameterValue("mapy"));
    const auto percent = [](float weight) { return juce::String(juce::roundToInt(weight * 100.0f)); };
    g.setColour(textLight);
    g.setFont(monospacedFont(11.0f));
    g.drawText(::translate("T ") + percent(weights.w00) + ::translate(juce::String::fromUTF8(" · S ")) + percent(weights.w10)
                   + ::translate(juce::String::fromUTF8(" · F ")) + percent(weights.w01)
                   + ::translate(juce::String::fromUTF8(" · K ")) + percent(weights.w11),
               396, 506, 300, 14, juce::Justification::centredRight, true);

    // 20-21. The macro boxes behind the four big knobs.
    drawHeading(g, "MAKRON", 724, 94);
    for (int i = 0; i < 4; ++i)
    {
        const float x = (float) (724 + 189 * (i % 2));
        const float y = (float) (112 + 246 * (i / 2));
        g.setColour(macroBoxFill);
        g.fillRoundedRectangle(x, y, 179.0f, 236.0f, 10.0f);
        g.setColour(lineColour);
        g.drawRoundedRectangle(x + 0.5f, y + 0.5f, 178.0f, 235.0f, 10.0f, 1.0f);
    }

    // 22-26. The bottom strip: rule and the captions over and under its buttons.
    drawRule(g, 28, 606, 1344, 1);
    drawCaption(g, juce::String::fromUTF8("LÅS"), 292, 616, 200, juce::Justification::centredLeft);
    const int hitsOfEight = juce::roundToInt(getParameterValue("density") * 8.0f);
    drawCaption(g,
                ::translate(juce::String::fromUTF8("TÄTHET · ")) + juce::String(hitsOfEight)
                    + ::translate(" / 8 SLAG SPELAS"),
                552, 616, 220, juce::Justification::centredLeft);
    drawCaption(g, juce::String::fromUTF8("HISTORIK · ÅNGRA"), 808, 616, 284, juce::Justification::centredRight);
    drawCaption(g, juce::String::fromUTF8("DUBBELKLICKA FRÖ FÖR ATT SKRIVA IN ETT"), 808, 682, 284,
                juce::Justification::centredRight);
}
