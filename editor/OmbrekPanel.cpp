/*
 * Builds the whole page in one pass. Each widget is created, bound to its parameter if it has one,
 * given its callback and made visible, following the numbered steps in order. The knobs list owns
 * every knob, and the named Knob pointers only reach into it. The section locks are stored as
 * properties on the parameter state tree, not as parameters. The destructor removes every use of
 * the page's look-and-feel before that member is destroyed.
 */
#include "OmbrekPanel.h"

#include "FactoryPrograms.h"
#include "OmbrekProcessor.h"
#include "Palette.h"
#include "TextTable.h"

namespace
{
// Fixed texts of the page are Swedish UTF-8 literals.
juce::String utf8(const char* text)
{
    // fromUTF8 is needed because the String constructor from a const char* expects ASCII and
    // cannot carry the Å, Ä and Ö of the captions.
    return juce::String::fromUTF8(text);
}

// One knob's description: the parameter id it binds to, its caption, its accent as an ARGB
// integer, and whether it is one of the big knobs.
struct KnobRow
{
    const char* parameterId;
    const char* caption;
    juce::uint32 accent;
    bool big;
};

// These hold the same colours as accentColour, secondAccentColour and textLight in Palette.h, kept
// as plain ARGB integers because a KnobRow carries its accent as a number.
constexpr juce::uint32 accentArgb = 0xffffb23fu;
constexpr juce::uint32 secondAccentArgb = 0xff9fd3e6u;
constexpr juce::uint32 lightArgb = 0xffc9ced3u;
} // namespace

OmbrekPanel::OmbrekPanel(OmbrekProcessor& p)
    : processor(p),
      playButton(utf8("SPELA SJÄLV"), PanelButtonStyle::toggle),
      knockButton("KNACK!", PanelButtonStyle::action),
      ringView(p),
      rollButton("KAST", PanelButtonStyle::action),
      nudgeButton("KNUFF", PanelButtonStyle::outline),
      seedField({}, {}),
      tooltipWindow(this, 600)
{
    auto& params = processor.parameters;

    // 1. Every child made from here on draws with the page's look.
    setLookAndFeel(&lookAndFeel);

    // The lambda fixes the page, the parameters, the look-and-feel and the owning list, so each
    // knob line names only what differs between knobs.
    auto knob = [this, &params](const KnobRow& row) {
        return makeKnob(*this, params, lookAndFeel, knobs, row.parameterId, utf8(row.caption), row.accent, row.big);
    };
    // Tooltip texts go through ::translate at the moment they are set, so they stay fixed for the
    // life of this page. A language switch needs a new page to change them.
    auto tip = [](Knob* k, const char* text) { k->slider.setTooltip(::translate(text)); };

    // 2. The sound knobs; the gate tip right after its knob, the others after the last.
    hammerKnob = knob({ "hammer", "HAMMARE", accentArgb, false });
    hardnessKnob = knob({ "hardness", "HÅRDHET", accentArgb, false });
    snapKnob = knob({ "snap", "SNAP", accentArgb, false });
    scaleKnob = knob({ "scale", "SKALA", secondAccentArgb, false });
    driftKnob = knob({ "drift", "DRIFT", secondAccentArgb, false });
    lrKnob = knob({ "lr", "L / R", secondAccentArgb, false });
    octaveKnob = knob({ "octave", "OKTAV", lightArgb, false });
    outputKnob = knob({ "output", "NIVÅ", lightArgb, false });
    gateKnob = knob({ "gate", "GATE", lightArgb, false });
    tip(gateKnob, "GHOST GATE: knacket väntar tills kicken har släppt");
    materialKnob = knob({ "material", "MATERIAL", accentArgb, true });
    dustKnob = knob({ "dust", "DAMM", accentArgb, true });
    slapKnob = knob({ "slap", "SLÄP", accentArgb, true });
    decayKnob = knob({ "decay", "DECAY", accentArgb, true });
    thumpKnob = knob({ "thump", "TRYCK", accentArgb, false });
    tailKnob = knob({ "tail", "SVANS", accentArgb, false });
    floorKnob = knob({ "floor", "BOTTEN", secondAccentArgb, false });
    voicesKnob = knob({ "voices", "RÖSTER", secondAccentArgb, false });
    wanderKnob = knob({ "wander", "VANDRA", accentArgb, false });
    tip(thumpKnob, "Kropp under knacket: en ton som faller, som en trumma");
    tip(tailKnob, "Längre svans än DECAY tillåter: upp till fem gånger");
    tip(floorKnob, "Högpasset: lägre = fetare, högre = håller undan för kick och bas");
    tip(voicesKnob, "Hur många knack som får ringa samtidigt");
    tip(wanderKnob, "Chans att ett slag tar en annan kropp. Mycket = varje slag är ett nytt instrument");

    // 3. The three choice boxes.
    makeCombo(*this, params, bodyBox, "body", bodyAttachment,
              "KROPP: vad som blir slaget på. KARTAN = hörnens övertoner som förut.");
    makeCombo(*this, params, exciterBox, "exciter", exciterAttachment,
              "SLAG: hur kroppen sätts igång. HAMMARE = ratten till vänster.");
    makeCombo(*this, params, seqrateBox, "seqrate", seqrateAttachment, "Sekvensens takt");

    // 4. "KNACK!" and the dice of the two right-hand sections.
    knockButton.setTooltip(::translate("Ny kropp, nytt slag och nytt material på en gång"));
    // The lambdas capture only this. The buttons are members of the page and are destroyed with
    // it.
    knockButton.onClick = [this] { knockClicked(); };
    soundDice.onClick = [this] { soundDiceClicked(); };
    sequenceDice.onClick = [this] { sequenceDiceClicked(); };
    addAndMakeVisible(knockButton);
    addAndMakeVisible(soundDice);
    addAndMakeVisible(sequenceDice);

    // 5. The sequencer knobs.
    seqstepsaKnob = knob({ "seqstepsa", "STEG A", accentArgb, false });
    seqhitsaKnob = knob({ "seqhitsa", "SLAG A", accentArgb, false });
    seqrotKnob = knob({ "seqrot", "ROTERA", accentArgb, false });
    seqstepsbKnob = knob({ "seqstepsb", "STEG B", secondAccentArgb, false });
    seqhitsbKnob = knob({ "seqhitsb", "SLAG B", secondAccentArgb, false });
    seqskewKnob = knob({ "seqskew", "SKEV", accentArgb, false });
    seqnoteKnob = knob({ "seqnote", "TON", lightArgb, false });
    seqspreadKnob = knob({ "seqspread", "SPRIDNING", lightArgb, false });
    tip(seqskewKnob, "Slagen kommer olika sent, aldrig före takten. Udda steg släpar lite extra.");
    tip(seqspreadKnob, "Hur mycket tonerna hoppar runt grundtonen (kvint, oktav, moll)");

    // 6. The sequencer switch; its attachment sets the toggle from "seqon" at once.
    playButton.setClickingTogglesState(true);
    playButton.setTooltip(::translate("OMBREK spelar själv i Bitwigs takt. Av: bara MIDI in."));
    seqonAttachment = std::make_unique<juce::AudioProcessorValueTreeState::ButtonAttachment>(params, "seqon",
                                                                                            playButton);
    addAndMakeVisible(playButton);
    addAndMakeVisible(ringView);

    // 7. The map pad.
    auto* mapy = params.getParameter("mapy");
    // The pad gets the raw parameters for both axes, x first. Its onChange records a history entry
    // each time the pad reports a change.
    auto* mapx = params.getParameter("mapx");
    xyPad = std::make_unique<XYPad>(mapx, mapy);
    xyPad->onChange = [this] { padChanged(); };
    addAndMakeVisible(*xyPad);
    addAndMakeVisible(partialsView);

    // 8. "KAST" and "KNUFF".
    rollButton.setTooltip(::translate("Nytt ljud, alltid inom genren"));
    nudgeButton.setTooltip(::translate("Små förändringar av det du har"));
    rollButton.onClick = [this] { rollClicked(); };
    nudgeButton.onClick = [this] { nudgeClicked(); };
    addAndMakeVisible(rollButton);
    addAndMakeVisible(nudgeButton);

    // 9. The section locks come back from the saved state tree.
    static const char* const lockTexts[] = { "KLANG", "KARTA", "RYTM" };
    // Each lock reads its saved flag from the property "lock0", "lock1" or "lock2", which is false
    // when absent. The flag is set without notification, so opening the page never runs
    // lockClicked or writes the tree.
    for (int i = 0; i < 3; ++i)
    {
        auto& lock = lockButtons[(size_t) i];
        lock = std::make_unique<PanelButton>(lockTexts[i], PanelButtonStyle::toggle);
        lock->setClickingTogglesState(true);
        const juce::Identifier property("lock" + juce::String(i));
        lock->setToggleState((bool) params.state.getProperty(property, false), juce::dontSendNotification);
        lock->onClick = [this, i] { lockClicked(i); };
        addAndMakeVisible(*lock);
    }

    // 10. The map lock also locks the pad.
    xyPad->locked = lockButtons[1]->getToggleState();

    // 11. Density segments and history slots, interleaved.
    for (int i = 0; i < 8; ++i)
    {
        // Both rows have eight buttons, so one loop builds both. Segment i sets density to (i + 1)
        // / 8: segment 3 sets 0.5.
        auto& segment = densityButtons[(size_t) i];
        segment = std::make_unique<PanelButton>(juce::String(), PanelButtonStyle::densitySegment);
        segment->setTooltip(::translate("Täthet ") + juce::String(i + 1) + " / 8");
        segment->onClick = [this, i] { densityClicked(i); };
        addAndMakeVisible(*segment);

        auto& slot = historyButtons[(size_t) i];
        // The slots are labelled 1 to 8, while their callbacks pass indices 0 to 7.
        slot = std::make_unique<PanelButton>(juce::String(i + 1), PanelButtonStyle::historySlot);
        slot->onClick = [this, i] { historyClicked(i); };
        addAndMakeVisible(*slot);
    }

    // 12. The seed field: edited on double-click only, and leaving it commits.
    seedField.setFont(monospacedFont(24.0f));
    seedField.setColour(juce::Label::textColourId, accentColour);
    seedField.setJustificationType(juce::Justification::centredLeft);
    seedField.setEditable(false, true, false);
    seedField.setTooltip(::translate("Dubbelklicka och skriv ett frö för att hämta tillbaka ett kast"));
    // When the editor opens, onEditorShow swaps in plain digits limited to four. onTextChange then
    // parses the committed text and rolls from it.
    seedField.onEditorShow = [this] { seedEditorShown(); };
    seedField.onTextChange = [this] { seedTextChanged(); };
    addAndMakeVisible(seedField);

    // 13. Factory programs under their group headings; the current one is shown,
    // not applied again.
    int lastGroup = -1;
    // A heading is added only when the group number changes, so a group that appears in two
    // separate runs of the table gets two headings. A group number outside the name table gets
    // none.
    for (int i = 0; i < numFactoryPrograms(); ++i)
    {
        const int group = factoryPrograms[(size_t) i].group;
        if (group != lastGroup)
        {
            if (group >= 0 && group < numProgramGroups)
                presetBox.addSectionHeading(utf8(programGroupNames[(size_t) group]));
            lastGroup = group;
        }
        // Item ids are the program index plus 1, because the combo box treats id 0 as nothing
        // selected. presetChosen subtracts the 1 again.
        presetBox.addItem(processor.getProgramName(i), i + 1);
    }
    presetBox.setTextWhenNothingSelected("PRESET");
    presetBox.setSelectedId(processor.getCurrentProgram() + 1, juce::dontSendNotification);
    presetBox.onChange = [this] { presetChosen(); };
    addAndMakeVisible(presetBox);

    // 14. MIDI channel filter: item k stands for channel value k (0 = all).
    channelBox.addItem("KANAL ALLA", 1);
    for (int n = 1; n <= 16; ++n)
        channelBox.addItem(::translate("KANAL ") + juce::String(n), n + 1);
    channelBox.setTooltip(::translate("Lyssna bara på en MIDI-kanal, t.ex. den KLONK skickar på"));
    channelAttachment = std::make_unique<juce::AudioProcessorValueTreeState::ComboBoxAttachment>(params, "channel",
                                                                                                channelBox);
    addAndMakeVisible(channelBox);

    // 15. The three section dice.
    for (int k = 0; k < 3; ++k)
        sectionDice[(size_t) k].onClick = [this, k] { sectionDiceClicked(k); };
    for (auto& dice : sectionDice)
        addAndMakeVisible(dice);

    // 16. The state at opening is the first history entry.
    pushHistory();

    // 17. Hits played before the page existed never flash the pad.
    lastHitCount = processor.hitCounter.load();

    // 18. Runs the layout once, now that every widget exists.
    setSize(1400, 720);

    // 19.
    startTimer(33);
}

OmbrekPanel::~OmbrekPanel()
{
    // The timer stops before any member is destroyed, so no refresh can follow.
    stopTimer();

    // No component may still refer to the look-and-feel when it goes.
    for (auto& k : knobs)
    {
        // Clearing the page's own look-and-feel does not clear one set directly on a child, so
        // each knob's slider and caption is cleared one by one.
        k->slider.setLookAndFeel(nullptr);
        k->caption.setLookAndFeel(nullptr);
    }
    setLookAndFeel(nullptr);
}
