// The page's action widgets, clicked and typed into as a user would: locks,
// density segments, history slots, the seed field, the program list, the dice
// and the seed buttons.

#include "RandomiserFixture.h"

#include <algorithm>

using namespace behaviour_test;

namespace
{
class PanelActionsTest : public PageTest
{
protected:
    bool lockProperty (int i) const
    {
        return (bool) processor.parameters.state.getProperty ("lock" + juce::String (i), false);
    }

    // Opens the seed field's editor as a double-click does.
    juce::TextEditor& openSeedEditor()
    {
        auto& field = Access::seedField (*page);
        field.showEditor();
        auto* editor = field.getCurrentTextEditor();
        // EXPECT rather than ASSERT, because gtest's ASSERT macros return from the function and
        // only compile in functions that return void.
        EXPECT_NE (editor, nullptr);
        return *editor;
    }

    // Types into the open editor and commits it. Return and leaving the field
    // reach the label through the message queue and end in hideEditor (false);
    // Escape ends in hideEditor (true). Headless, those calls are made here.
    void typeSeed (const juce::String& typed, bool commit = true)
    {
        auto& field = Access::seedField (*page);
        // The refresh timer shows the seed like this (it is not running here).
        field.setText ("#" + juce::String (juce::roundToInt (value ("seed"))).paddedLeft ('0', 4),
                       juce::dontSendNotification);
        auto& editor = openSeedEditor();
        // insertTextAtCaret replaces the highlighted region, so the typed text overwrites the
        // selected seed instead of being appended to it.
        editor.insertTextAtCaret (typed);
        // hideEditor (true) discards the edit and hideEditor (false) commits it, so commit = false
        // behaves as Escape.
        field.hideEditor (! commit);
    }
};
} // namespace

TEST_F (PanelActionsTest, LocksAreStoredInTheStateTreeAndOnlyTheMapLockLocksThePad)
{
    auto& pad = Access::pad (*page);
    // Each step clicks one lock and gives the three stored flags and the pad state expected
    // afterwards.
    struct Step
    {
        int lock;
        std::array<bool, 3> properties;
        bool padLocked;
    };
    // The sequence turns every lock on and off again and shows that only lock 1 decides
    // pad.locked. For example, the second step clicks lock 1 while lock 0 is on, giving {on, on,
    // off} with the pad locked. The fifth step clicks lock 1 off while lock 2 is on, and the pad
    // unlocks.
    const std::vector<Step> steps {
        { 0, { true, false, false }, false }, { 1, { true, true, false }, true },
        { 0, { false, true, false }, true },  { 2, { false, true, true }, true },
        { 1, { false, false, true }, false }, { 2, { false, false, false }, false },
    };

    for (const auto& step : steps)
    {
        // A fresh recorder for each step, so each check sees only the writes from this click.
        WriteRecorder recorder (processor);
        const auto entries = history().size();
        click (Access::lock (*page, step.lock));

        for (int i = 0; i < 3; ++i)
        {
            EXPECT_EQ (lockProperty (i), step.properties[(size_t) i]) << "lock" << i << " after clicking " << step.lock;
            EXPECT_EQ (Access::lock (*page, i).getToggleState(), step.properties[(size_t) i]);
        }
        EXPECT_EQ (pad.locked, step.padLocked) << "after clicking " << step.lock;
        EXPECT_TRUE (recorder.events.empty()) << "a lock changes no parameter";
        // Locks are state-tree properties, not history parameters, so the entry count must not
        // move.
        EXPECT_EQ (history().size(), entries);
    }
}

TEST_F (PanelActionsTest, TheMapLockStopsThePadAtOnce)
{
    auto& pad = Access::pad (*page);
    // ASSERT stops the test here if the pad has no layout, because the clicks below need it to
    // have a real size.
    ASSERT_GT (pad.getWidth(), 100);
    page->setParameterValue ("mapx", 0.5f);
    page->setParameterValue ("mapy", 0.5f);
    const auto entries = history().size();

    // Lock 1 turns on. While it is on, a pad click writes nothing, leaves mapx at 0.5 and adds no
    // entry.
    click (Access::lock (*page, 1));
    {
        WriteRecorder recorder (processor);
        click (pad, { 10.0f, 10.0f });
        EXPECT_TRUE (recorder.events.empty());
        EXPECT_EQ (value ("mapx"), 0.5f);
        EXPECT_EQ (history().size(), entries);
    }

    // The second click turns the map lock off. The click at the pad's corner (0, 0) then sets both
    // map parameters to 0.
    click (Access::lock (*page, 1));
    click (pad, { 0.0f, 0.0f });
    EXPECT_EQ (value ("mapx"), 0.0f);
    EXPECT_EQ (value ("mapy"), 0.0f);
    EXPECT_EQ (history().size(), entries + 1) << "the end of a drag pushes the new map point";
}

TEST_F (PanelActionsTest, LocksTravelWithTheSavedStateIntoTheNextPage)
{
    click (Access::lock (*page, 1));
    click (Access::lock (*page, 2));

    juce::MemoryBlock saved;
    // The locks are properties in parameters.state, so they make the round trip through
    // getStateInformation and setStateInformation into a separate processor.
    processor.getStateInformation (saved);

    OmbrekProcessor restored;
    restored.setStateInformation (saved.getData(), (int) saved.getSize());
    // The new page reads the restored locks in its constructor, which is what the four checks
    // below see.
    OmbrekPanel next (restored);

    EXPECT_FALSE (Access::lock (next, 0).getToggleState());
    EXPECT_TRUE (Access::lock (next, 1).getToggleState());
    EXPECT_TRUE (Access::lock (next, 2).getToggleState());
    EXPECT_TRUE (Access::pad (next).locked);

    // And the new page's seeded roll honours them.
    WriteRecorder recorder (restored);
    next.rollFromSeed (1000);
    // With locks 1 and 2 on, the seeded roll writes exactly these ids in this order. mapx, mapy
    // and density are absent from the list.
    const std::vector<std::string> expected { "hammer", "hardness", "snap", "drift", "lr", "material",
                                              "dust",   "decay",    "scale", "seed" };
    EXPECT_EQ (recorder.writtenIds(), expected);
}

TEST_F (PanelActionsTest, DensitySegmentsSetEighthsEvenWithTheRhythmLocked)
{
    click (Access::lock (*page, 2));
    ASSERT_TRUE (lockProperty (2));

    for (int i = 0; i < 8; ++i)
    {
        const auto entries = history().size();
        WriteRecorder recorder (processor);
        click (Access::density (*page, i));
        // Segment i sets density to (i + 1) / 8. Segment 0 gives 0.125 and segment 7 gives 1.0,
        // both exact in float.
        EXPECT_EQ (value ("density"), (float) (i + 1) * 0.125f) << "segment " << i;
        EXPECT_EQ (recorder.writtenIds(), std::vector<std::string> { "density" });
        // Each click adds an entry until the history holds eight, after which the count stays at
        // eight. The index follows the newest entry either way.
        EXPECT_EQ (history().size(), std::min<size_t> (entries + 1, 8)) << "segment " << i;
        EXPECT_EQ (historyIndex(), (int) history().size() - 1);
    }

    // The lit segment again, nothing else changed: the same sound, no new entry.
    const auto before = history();
    click (Access::density (*page, 7));
    EXPECT_EQ (history(), before);
}

TEST_F (PanelActionsTest, HistorySlotsRecallTheirEntryAndEmptySlotsDoNothing)
{
    const float firstMapx = value ("mapx");
    // The roll adds a second entry, so slots 0 and 1 are filled and slot 5 is empty.
    click (Access::roll (*page));
    ASSERT_EQ (history().size(), 2u);

    {
        WriteRecorder recorder (processor);
        // Clicking an empty slot writes nothing and leaves the index on the newest entry, 1.
        click (Access::slot (*page, 5));
        EXPECT_TRUE (recorder.events.empty());
        EXPECT_EQ (historyIndex(), 1);
    }

    WriteRecorder recorder (processor);
    click (Access::slot (*page, 0));
    // Recalling slot 0 writes as many parameters as the history holds, which brings back the first
    // entry's map position.
    EXPECT_EQ (recorder.writtenIds().size(), historyParameterIds.size());
    EXPECT_EQ (historyIndex(), 0);
    EXPECT_EQ (value ("mapx"), firstMapx);
}

TEST_F (PanelActionsTest, SeedEditorOpensWithThePlainSeedSelectedAndTakesFourDigits)
{
    page->setParameterValue ("seed", 42.0f);
    auto& editor = openSeedEditor();
    // The editor holds the bare number, without the # and zero padding that the label shows.
    EXPECT_EQ (editor.getText(), "42");
    // The whole number is highlighted, so the next typed text replaces it.
    EXPECT_EQ (editor.getHighlightedRegion(), juce::Range<int> (0, 2));

    editor.insertTextAtCaret ("9x8-765");
    EXPECT_EQ (editor.getText(), "9876") << "digits only, at most four";
    Access::seedField (*page).hideEditor (true);
}

TEST_F (PanelActionsTest, TypedSeedsRollFromTheirNumber)
{
    struct Case
    {
        const char* typed;
        int seed;
    };
    // The cases cover leading zeros, zero and both ends of the four-digit range.
    for (const auto& c : std::vector<Case> { { "0042", 42 }, { "0", 0 }, { "9999", 9999 }, { "1000", 1000 } })
    {
        const auto entries = history().size();
        typeSeed (c.typed);
        EXPECT_EQ (value ("seed"), (float) c.seed) << c.typed;
        // A juce::Random seeded with the same number yields the map's first two draws, mapx and
        // then mapy, so the comparisons can be exact.
        juce::Random g (c.seed);
        EXPECT_EQ (value ("mapx"), g.nextFloat()) << c.typed << " rolls the map from the seed";
        EXPECT_EQ (value ("mapy"), g.nextFloat()) << c.typed;
        EXPECT_EQ (history().size(), std::min<size_t> (entries + 1, 8)) << c.typed;
    }
    // The last seed typed is 1000. With no lock on, hammer must match a fixed value within half a
    // millionth.
    EXPECT_NEAR (value ("hammer"), 0.193499f, 0.5e-6f) << "seed 1000 with no lock";
}

TEST_F (PanelActionsTest, TypingTheCurrentSeedAgainBringsBackItsValues)
{
    typeSeed ("1000");
    const float hammer = value ("hammer");
    page->setParameterValue ("hammer", 0.9f);

    // Typing the seed that is already current rolls again rather than being ignored as unchanged,
    // so the hand-set 0.9 is replaced.
    typeSeed ("1000");
    EXPECT_EQ (value ("hammer"), hammer);
}

TEST_F (PanelActionsTest, EscapeEmptyFieldsAndTextWithoutDigitsChangeNothing)
{
    page->setParameterValue ("seed", 4471.0f);
    const auto entries = history().size();

    struct Case
    {
        const char* typed;
        bool commit;
    };
    // The cases are Escape after typing digits, and committing an empty field.
    for (const auto& c : std::vector<Case> { { "1234", false }, { "", true } })
    {
        WriteRecorder recorder (processor);
        typeSeed (c.typed, c.commit);
        EXPECT_TRUE (recorder.events.empty()) << "'" << c.typed << "' commit " << c.commit;
        EXPECT_EQ (value ("seed"), 4471.0f);
        EXPECT_EQ (history().size(), entries);
    }

    // Text set from elsewhere with notification goes through the same filter.
    auto& field = Access::seedField (*page);
    {
        WriteRecorder recorder (processor);
        // sendNotificationSync sends the text through the label's change handling at once, without
        // opening the editor.
        field.setText ("abc", juce::sendNotificationSync);
        EXPECT_TRUE (recorder.events.empty());
    }
    // Non-digits are dropped, so "#07x7" is read as 77.
    field.setText ("#07x7", juce::sendNotificationSync);
    EXPECT_EQ (value ("seed"), 77.0f);
    field.setText ("123456789012345678901234", juce::sendNotificationSync);
    EXPECT_EQ (value ("seed"), 9999.0f) << "a long number clamps instead of overflowing";
}

TEST_F (PanelActionsTest, ChoosingAProgramAppliesItAndAddsAnEntry)
{
    std::vector<float> before;
    // Snapshot the normalised value of every history parameter before the program changes them.
    for (auto* id : historyParameterIds)
        before.push_back (normalised (id));
    const auto entries = history().size();

    auto& box = Access::presetBox (*page);
    // Combo ids are program index + 1, so id 8 selects program 7.
    box.setSelectedId (8, juce::sendNotificationSync);

    EXPECT_EQ (processor.getCurrentProgram(), 7);
    // ASSERT, because the loop below reads history().back() and must not run without the new
    // entry.
    ASSERT_EQ (history().size(), entries + 1);
    for (size_t k = 0; k < historyParameterIds.size(); ++k)
        EXPECT_EQ (history().back()[k], normalised (historyParameterIds[k])) << historyParameterIds[k];

    // Going back brings the sound from before the program.
    click (Access::slot (*page, (int) entries - 1));
    for (size_t k = 0; k < historyParameterIds.size(); ++k)
        EXPECT_EQ (normalised (historyParameterIds[k]), before[k]) << historyParameterIds[k];

    // Clearing the selection is no program.
    WriteRecorder recorder (processor);
    // Id 0 means nothing is selected. No program is applied and the current one stays 7.
    box.setSelectedId (0, juce::sendNotificationSync);
    EXPECT_TRUE (recorder.events.empty());
    EXPECT_EQ (processor.getCurrentProgram(), 7);
}

TEST_F (PanelActionsTest, KastRollsAFourDigitSeed)
{
    // Sixty rolls sample the random seed, and each one must land in 1000..9999.
    for (int i = 0; i < 60; ++i)
    {
        click (Access::roll (*page));
        const int seed = juce::roundToInt (value ("seed"));
        ASSERT_GE (seed, 1000);
        ASSERT_LE (seed, 9999);
        juce::Random g (seed);
        ASSERT_EQ (value ("mapx"), g.nextFloat()) << "the map comes from the shown seed";
    }
}

TEST_F (PanelActionsTest, EachButtonStartsItsOwnOperation)
{
    struct Case
    {
        const char* name;
        // The widget is held as a function, so it is looked up only when its case runs.
        std::function<juce::Component&()> widget;
        std::vector<std::string> written;
    };
    auto& p = *page;
    // The expected write lists come from the writes namespace, one per button. The three section
    // dice each have their own list.
    const std::vector<Case> cases {
        { "KNACK!", [&]() -> juce::Component& { return Access::knock (p); }, writes::knock },
        { "sound die", [&]() -> juce::Component& { return Access::soundDice (p); }, writes::soundDie },
        { "sequence die", [&]() -> juce::Component& { return Access::sequenceDice (p); }, writes::sequenceDie },
        { "section die 0", [&]() -> juce::Component& { return Access::sectionDice (p, 0); }, writes::sectionDie[0] },
        { "section die 1", [&]() -> juce::Component& { return Access::sectionDice (p, 1); }, writes::sectionDie[1] },
        { "section die 2", [&]() -> juce::Component& { return Access::sectionDice (p, 2); }, writes::sectionDie[2] },
        { "KNUFF", [&]() -> juce::Component& { return Access::nudge (p); }, writes::nudge },
        { "KAST", [&]() -> juce::Component& { return Access::roll (p); }, writes::roll },
    };

    for (const auto& c : cases)
    {
        WriteRecorder recorder (processor);
        click (c.widget());
        EXPECT_EQ (recorder.writtenIds(), c.written) << c.name;
        // As well as the ids matching, the recorder's per-write gesture check must pass for every
        // button.
        EXPECT_TRUE (recorder.eachWriteInItsOwnGesture()) << c.name;
        EXPECT_EQ (historyIndex(), (int) history().size() - 1) << c.name;
    }
}
