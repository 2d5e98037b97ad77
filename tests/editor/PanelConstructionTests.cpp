// What a freshly built page holds: its children in stacking order, the
// program and channel lists, the tooltips, the seed field's editing mode,
// and a page opened on a program that is not applied again.

#include <gtest/gtest.h>

#include "FactoryPrograms.h"
#include "LanguageTestSupport.h"
#include "OmbrekPanel.h"
#include "OmbrekProcessor.h"
#include "ProcessorTestSupport.h"
#include "TextTable.h"

#include <vector>

namespace
{
// An empty tag that selects this file's specialisation of OmbrekPanelAccess, giving these tests
// their own accessor to the panel's members.
struct ConstructionTag
{
};
} // namespace

// Holds a reference to the panel, so an accessor must not outlive the panel it was built on.
template <>
struct OmbrekPanelAccess<ConstructionTag>
{
    OmbrekPanel& p;

    // The children as the constructor stacks them, bottom first, leaving out
    // the tooltip window (the framework keeps it above the rest).
    std::vector<juce::Component*> expectedStacking()
    {
        std::vector<juce::Component*> order;
        // Adds each knob's slider and then its caption, for knob indices from to to - 1.
        auto knobs = [&](int from, int to) {
            for (int i = from; i < to; ++i)
            {
                order.push_back(&p.knobs[(size_t) i]->slider);
                order.push_back(&p.knobs[(size_t) i]->caption);
            }
        };
        // Knobs 0..17 are stacked before the combo boxes and dice, and knobs 18..25 after the
        // knock and dice buttons.
        knobs(0, 18);
        order.insert(order.end(), { &p.bodyBox, &p.exciterBox, &p.seqrateBox, &p.knockButton, &p.soundDice,
                                    &p.sequenceDice });
        knobs(18, 26);
        order.insert(order.end(), { &p.playButton, &p.ringView, p.xyPad.get(), &p.partialsView, &p.rollButton,
                                    &p.nudgeButton });
        for (auto& lock : p.lockButtons)
            order.push_back(lock.get());
        // Density segments and history slots alternate in pairs, with segment i before slot i.
        for (size_t i = 0; i < 8; ++i)
        {
            order.push_back(p.densityButtons[i].get());
            order.push_back(p.historyButtons[i].get());
        }
        order.insert(order.end(), { &p.seedField, &p.presetBox, &p.channelBox });
        // The section dice are stacked last, above everything except the tooltip window.
        for (auto& dice : p.sectionDice)
            order.push_back(&dice);
        return order;
    }

    juce::Component* tooltipWindow() { return &p.tooltipWindow; }
    juce::ComboBox& presetBox() { return p.presetBox; }
    juce::ComboBox& channelBox() { return p.channelBox; }
    juce::Label& seedField() { return p.seedField; }
    PanelButton& lock(int i) { return *p.lockButtons[(size_t) i]; }
    PanelButton& density(int i) { return *p.densityButtons[(size_t) i]; }
    PanelButton& slot(int i) { return *p.historyButtons[(size_t) i]; }
    Knob& knob(int i) { return *p.knobs[(size_t) i]; }
    XYPad& pad() { return *p.xyPad; }
    // Cast to int, so the checks compare against plain int literals.
    int historySize() const { return (int) p.history.size(); }
    int historyIndex() const { return p.historyIndex; }

    // Every tooltip the page sets itself, with its Swedish text (empty: none).
    std::vector<std::pair<juce::SettableTooltipClient*, juce::String>> tooltips()
    {
        // Each pair is a tooltip client and its Swedish text. Rows with empty text must end with
        // no tooltip at all.
        std::vector<std::pair<juce::SettableTooltipClient*, juce::String>> t;
        t.push_back({ &p.gateKnob->slider, utf8("GHOST GATE: knacket väntar tills kicken har släppt") });
        t.push_back({ &p.thumpKnob->slider, utf8("Kropp under knacket: en ton som faller, som en trumma") });
        t.push_back({ &p.tailKnob->slider, utf8("Längre svans än DECAY tillåter: upp till fem gånger") });
        t.push_back({ &p.floorKnob->slider, utf8("Högpasset: lägre = fetare, högre = håller undan för kick och bas") });
        t.push_back({ &p.voicesKnob->slider, utf8("Hur många knack som får ringa samtidigt") });
        t.push_back({ &p.wanderKnob->slider,
                      utf8("Chans att ett slag tar en annan kropp. Mycket = varje slag är ett nytt instrument") });
        t.push_back({ &p.seqskewKnob->slider,
                      utf8("Slagen kommer olika sent, aldrig före takten. Udda steg släpar lite extra.") });
        t.push_back({ &p.seqspreadKnob->slider, utf8("Hur mycket tonerna hoppar runt grundtonen (kvint, oktav, moll)") });
        t.push_back({ &p.bodyBox, utf8("KROPP: vad som blir slaget på. KARTAN = hörnens övertoner som förut.") });
        t.push_back({ &p.exciterBox, utf8("SLAG: hur kroppen sätts igång. HAMMARE = ratten till vänster.") });
        t.push_back({ &p.seqrateBox, utf8("Sekvensens takt") });
        t.push_back({ &p.knockButton, utf8("Ny kropp, nytt slag och nytt material på en gång") });
        t.push_back({ &p.playButton, utf8("OMBREK spelar själv i Bitwigs takt. Av: bara MIDI in.") });
        t.push_back({ &p.rollButton, utf8("Nytt ljud, alltid inom genren") });
        t.push_back({ &p.nudgeButton, utf8("Små förändringar av det du har") });
        t.push_back({ &p.seedField, utf8("Dubbelklicka och skriv ett frö för att hämta tillbaka ett kast") });
        t.push_back({ &p.channelBox, utf8("Lyssna bara på en MIDI-kanal, t.ex. den KLONK skickar på") });
        t.push_back({ &p.presetBox, {} });
        for (auto& lock : p.lockButtons)
            t.push_back({ lock.get(), {} });
        for (auto& slot : p.historyButtons)
            t.push_back({ slot.get(), {} });
        // These eighteen knobs have no tooltip. Together with the eight above that do, they make
        // all 26 knobs.
        for (auto* k : { p.hammerKnob, p.hardnessKnob, p.snapKnob, p.scaleKnob, p.driftKnob, p.lrKnob, p.octaveKnob,
                         p.outputKnob, p.materialKnob, p.dustKnob, p.slapKnob, p.decayKnob, p.seqstepsaKnob,
                         p.seqhitsaKnob, p.seqrotKnob, p.seqstepsbKnob, p.seqhitsbKnob, p.seqnoteKnob })
            t.push_back({ &k->slider, {} });
        return t;
    }
};

namespace
{
using Access = OmbrekPanelAccess<ConstructionTag>;

TEST(PanelConstruction, ChildrenStackInConstructionOrderWithTheTooltipWindowHidden)
{
    OmbrekProcessor processor;
    OmbrekPanel panel(processor);
    Access access { panel };

    std::vector<juce::Component*> actual;
    // The tooltip window is also a child, but it is filtered out because its place is not set by
    // the constructor order.
    for (auto* child : panel.getChildren())
        if (child != access.tooltipWindow())
            actual.push_back(child);
    EXPECT_EQ(actual, access.expectedStacking());

    // It is still parented to the panel, only hidden.
    ASSERT_EQ(access.tooltipWindow()->getParentComponent(), &panel);
    EXPECT_FALSE(access.tooltipWindow()->isVisible());

    // Knob captions come in table order and big captions only on the four macros.
    const char* const captions[] = { "HAMMARE", "HÅRDHET", "SNAP", "SKALA", "DRIFT", "L / R", "OKTAV", "NIVÅ",
                                     "GATE", "MATERIAL", "DAMM", "SLÄP", "DECAY", "TRYCK", "SVANS", "BOTTEN",
                                     "RÖSTER", "VANDRA", "STEG A", "SLAG A", "ROTERA", "STEG B", "SLAG B",
                                     "SKEV", "TON", "SPRIDNING" };
    for (int i = 0; i < 26; ++i)
    {
        EXPECT_EQ(access.knob(i).caption.getText(), utf8(captions[i])) << i;
        // Indices 9..12 are MATERIAL, DAMM, SLÄP and DECAY, and only they carry a true "big"
        // property.
        EXPECT_EQ((bool) access.knob(i).slider.getProperties()["big"], i >= 9 && i <= 12) << captions[i];
    }
}

TEST(PanelConstruction, FreshPageHasOneHistoryEntryAndLocksFromTheStateTree)
{
    OmbrekProcessor processor;
    {
        // Scoped, so the first panel is gone before the state tree is changed below.
        OmbrekPanel panel(processor);
        Access access { panel };
        EXPECT_EQ(access.historySize(), 1);
        EXPECT_EQ(access.historyIndex(), 0);
        for (int i = 0; i < 3; ++i)
            EXPECT_FALSE(access.lock(i).getToggleState()) << i;
        EXPECT_FALSE(access.pad().locked);
    }

    struct Case
    {
        bool lock0, lock1, lock2;
    };
    // Each case writes the three lock properties into the same processor's state tree and then
    // builds a new panel, which reads them on construction.
    for (const auto c : { Case { false, true, false }, Case { true, false, true }, Case { true, true, true } })
    {
        auto& state = processor.parameters.state;
        state.setProperty("lock0", c.lock0, nullptr);
        state.setProperty("lock1", c.lock1, nullptr);
        state.setProperty("lock2", c.lock2, nullptr);
        OmbrekPanel panel(processor);
        Access access { panel };
        EXPECT_EQ(access.lock(0).getToggleState(), c.lock0);
        EXPECT_EQ(access.lock(1).getToggleState(), c.lock1);
        EXPECT_EQ(access.lock(2).getToggleState(), c.lock2);
        EXPECT_EQ(access.pad().locked, c.lock1) << "only the map lock locks the pad";
    }
}

TEST(PanelConstruction, ProgramListHasHeadingsAndShowsTheCurrentProgramWithoutApplyingIt)
{
    OmbrekProcessor processor;
    // Program 7 is loaded and then hammer is moved. If opening the page applied the program again,
    // hammer would lose the hand-set value.
    processor.setCurrentProgram(7);
    setParameter(processor, "hammer", 0.987f); // moved by hand after the program
    const float hammerBefore = processor.parameters.getRawParameterValue("hammer")->load();

    OmbrekPanel panel(processor);
    Access access { panel };
    auto& box = access.presetBox();

    // The id is the index + 1, so program 7 appears as id 8.
    EXPECT_EQ(box.getSelectedId(), 8);
    EXPECT_EQ(box.getText(), processor.getProgramName(7));
    EXPECT_EQ(processor.parameters.getRawParameterValue("hammer")->load(), hammerBefore);
    EXPECT_EQ(box.getTextWhenNothingSelected(), "PRESET");

    // Top to bottom: each group's heading, then its ten programs with id = index + 1.
    std::vector<juce::String> expected, actual;
    // Forty programs in four groups of ten. A heading comes before indices 0, 10, 20 and 30, which
    // gives 44 expected rows.
    for (int i = 0; i < 40; ++i)
    {
        if (i % 10 == 0)
            expected.push_back(juce::String("# ") + programGroupNames[(size_t) (i / 10)]);
        expected.push_back(juce::String(i + 1) + " " + processor.getProgramName(i));
    }
    // Walks the popup menu in order. Headings get a "# " prefix and items get their id, so both
    // can be compared as strings.
    for (juce::PopupMenu::MenuItemIterator it(*box.getRootMenu()); it.next();)
    {
        const auto& item = it.getItem();
        actual.push_back(item.isSectionHeader ? "# " + item.text : juce::String(item.itemID) + " " + item.text);
    }
    EXPECT_EQ(actual, expected);
    // getNumItems counts the 40 programs but not the headings.
    EXPECT_EQ(box.getNumItems(), 40);
}

TEST(PanelConstruction, ChannelListAndDensityTipsInBothLanguages)
{
    for (const bool english : { false, true })
    {
        const ScopedLanguage language(true, english);
        OmbrekProcessor processor;
        // Channel value 0 is the "all" item, the first in the list.
        setParameter(processor, "channel", 0.0f);
        OmbrekPanel panel(processor);
        translateComponentTree(&panel); // as the editor does with every new page
        Access access { panel };
        auto& box = access.channelBox();

        const juce::String word = english ? "CHANNEL " : "KANAL ";
        // One "all" item plus channels 1..16. Each id is one above its index.
        ASSERT_EQ(box.getNumItems(), 17);
        EXPECT_EQ(box.getItemText(0), english ? "CHANNEL ALL" : "KANAL ALLA");
        EXPECT_EQ(box.getItemId(0), 1);
        for (int n = 1; n <= 16; ++n)
        {
            EXPECT_EQ(box.getItemText(n), word + juce::String(n));
            EXPECT_EQ(box.getItemId(n), n + 1);
        }
        EXPECT_EQ(box.getText(), english ? "CHANNEL ALL" : "KANAL ALLA");

        setParameter(processor, "channel", 16.0f);
        // Setting the parameter outside the page moves the box's selection. Channel 16 is at index
        // 16.
        EXPECT_EQ(box.getSelectedItemIndex(), 16);
        EXPECT_EQ(box.getText(), word + "16");

        // Each density tip is the word, then n / 8. Segment 0 reads "Density 1 / 8" in English.
        for (int i = 0; i < 8; ++i)
            EXPECT_EQ(access.density(i).getTooltip(),
                      (english ? juce::String("Density ") : utf8("Täthet ")) + juce::String(i + 1) + " / 8");
    }
}

TEST(PanelConstruction, TooltipsWhereTheTableHasThemAndNowhereElse)
{
    for (const bool english : { false, true })
    {
        const ScopedLanguage language(true, english);
        OmbrekProcessor processor;
        OmbrekPanel panel(processor);
        Access access { panel };
        for (const auto& [client, swedish] : access.tooltips())
        {
            // Rows with empty text expect no tooltip in either language. Every other row expects
            // the table's translation of its Swedish text.
            const auto expected = swedish.isEmpty() ? juce::String() : ::translate(swedish);
            EXPECT_EQ(client->getTooltip(), expected) << swedish;
            // In Swedish, or for a row with no tip, there is nothing more to check.
            if (! english || swedish.isEmpty())
                continue;
            // In English, a translation equal to the Swedish text means the table has no English
            // row for it.
            EXPECT_NE(expected, swedish) << "no English row for " << swedish;
        }
    }
}

TEST(PanelConstruction, SeedFieldStartsEmptyAndOpensOnDoubleClickOnly)
{
    OmbrekProcessor processor;
    OmbrekPanel panel(processor);
    Access access { panel };
    auto& field = access.seedField();
    EXPECT_TRUE(field.getText().isEmpty());
    EXPECT_FALSE(field.isEditableOnSingleClick());
    EXPECT_TRUE(field.isEditableOnDoubleClick());
    // Losing focus keeps the typed text rather than discarding it.
    EXPECT_FALSE(field.doesLossOfFocusDiscardChanges());
    EXPECT_EQ(field.findColour(juce::Label::textColourId).getARGB(), 0xffffb23fu);
    EXPECT_EQ(field.getJustificationType(), juce::Justification(juce::Justification::centredLeft));
    EXPECT_EQ(field.getFont().getHeight(), 24.0f);
    EXPECT_TRUE(field.getFont().isBold());

    // The history slots carry their numbers; the segments carry no text.
    for (int i = 0; i < 8; ++i)
    {
        // The slot buttons are labelled 1..8, one above their index.
        EXPECT_EQ(access.slot(i).getButtonText(), juce::String(i + 1));
        EXPECT_TRUE(access.density(i).getButtonText().isEmpty());
    }
}
} // namespace
