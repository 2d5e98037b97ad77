// The page's parameter history: what a push keeps, drops and ignores, and what
// a recall writes back.

#include "RandomiserFixture.h"

#include <algorithm>

using namespace behaviour_test;

namespace
{
// Entries are stored in historyParameterIds order, so this index picks the seed out of any entry.
constexpr size_t seedSlot = 13; // position of "seed" in an entry

// Builds on PageTest, which supplies page, processor, history(), historyIndex() and normalised().
class HistoryTest : public PageTest
{
protected:
    // A distinct sound per call: only the seed's number differs.
    void pushWithSeed (int seed)
    {
        // Takes the plain seed; the entry stores it normalised, e.g. seed 1000 becomes about
        // 0.10001.
        page->setParameterValue ("seed", (float) seed);
        page->pushHistory();
    }

    // Undoes the normalisation by scaling back by 9999, so seed 8 reads as about 8.0.
    float storedSeed (size_t entry) { return history()[entry][seedSlot] * 9999.0f; }
};
} // namespace

TEST_F (HistoryTest, EntriesHoldTheNormalisedValuesInIdOrder)
{
    page->setParameterValue ("seed", 1000.0f);
    page->setParameterValue ("scale", 3.0f);
    page->setParameterValue ("mapx", 0.25f);
    page->pushHistory();

    const auto& entry = history().back();
    for (size_t k = 0; k < historyParameterIds.size(); ++k)
        EXPECT_EQ (entry[k], normalised (historyParameterIds[k])) << historyParameterIds[k];
    EXPECT_EQ (entry[0], 0.25f);
    EXPECT_EQ (entry[5], 1.0f);
    EXPECT_NEAR (entry[seedSlot], 1000.0f / 9999.0f, 1e-7f);
}

// The page starts with one entry, so seven distinct pushes fill all 8 slots and leave the index at
// 7.
TEST_F (HistoryTest, TheNinthDistinctPushDropsTheOldest)
{
    ASSERT_EQ (history().size(), 1u);
    for (int seed = 1; seed <= 7; ++seed)
        pushWithSeed (seed);
    ASSERT_EQ (history().size(), 8u);
    ASSERT_EQ (historyIndex(), 7);
    // Slot 1 holds seed 1 before the eighth push, so after the shift slot 0 must hold it.
    const float secondBefore = storedSeed (1);

    pushWithSeed (8);

    EXPECT_EQ (history().size(), 8u);
    EXPECT_EQ (historyIndex(), 7);
    EXPECT_NEAR (storedSeed (0), secondBefore, 1e-3f) << "every kept entry moves down one slot";
    EXPECT_NEAR (storedSeed (7), 8.0f, 1e-3f);
}

TEST_F (HistoryTest, PushingAfterGoingBackComparesWithTheCurrentEntry)
{
    struct Case
    {
        const char* name;
        bool changeBeforePush;
        size_t size;
        int index;
    };
    // With 8 entries, go back to slot 3, then push.
    const std::vector<Case> cases {
        { "an equal snapshot keeps the newer entries", false, 8, 3 },
        { "a different snapshot drops them", true, 5, 4 },
    };

    for (const auto& c : cases)
    {
        // A fresh page per case, because history lives in the page while the processor is reused.
        page.reset();
        page = std::make_unique<OmbrekPanel> (processor);
        for (int seed = 1; seed <= 7; ++seed)
            pushWithSeed (seed);
        const auto before = history();

        page->recallHistory (3);
        ASSERT_EQ (historyIndex(), 3) << c.name;
        if (c.changeBeforePush)
            page->setParameterValue ("mapx", normalised ("mapx") == 0.5f ? 0.25f : 0.5f);
        page->pushHistory();

        EXPECT_EQ (history().size(), c.size) << c.name;
        EXPECT_EQ (historyIndex(), c.index) << c.name;
        // In both cases slots 0 to 3 survive: an equal push keeps 8 entries at index 3, a changed
        // one cuts after slot 3 and appends, giving 5 entries at index 4.
        for (size_t i = 0; i <= 3; ++i)
            EXPECT_EQ (history()[i], before[i]) << c.name << ", entry " << i;
    }
}

// Pushing an identical snapshot is ignored, whether or not the values outside an entry change.
TEST_F (HistoryTest, AnUnchangedSoundAddsNothing)
{
    page->pushHistory();
    page->pushHistory();
    EXPECT_EQ (history().size(), 1u);
    EXPECT_EQ (historyIndex(), 0);

    // Level, kick note, channel and the sequencer switch are not part of an entry.
    page->setParameterValue ("output", -12.0f);
    page->setParameterValue ("kicknote", 40.0f);
    page->setParameterValue ("channel", 3.0f);
    page->setParameterValue ("seqon", 0.0f);
    page->pushHistory();
    EXPECT_EQ (history().size(), 1u);
}

TEST_F (HistoryTest, RecallWritesAll32InTheirOwnGesturesAndLeavesTheOtherFourAlone)
{
    const auto first = history()[0];
    page->rollFromSeed (1234);
    page->rollSound (true);
    page->rollSequencer();
    page->setParameterValue ("octave", 3.0f);
    page->setParameterValue ("voices", 6.0f);
    page->pushHistory();
    // Starting from one entry, the three rolls and the push bring history to five.
    ASSERT_EQ (history().size(), 5u);

    page->setParameterValue ("output", -6.5f);
    page->setParameterValue ("kicknote", 50.0f);
    page->setParameterValue ("channel", 9.0f);
    page->setParameterValue ("seqon", 0.0f);

    // Records every parameter write and its gesture boundaries while in scope.
    WriteRecorder recorder (processor);
    page->recallHistory (0);

    std::vector<std::string> expectedIds (historyParameterIds.begin(), historyParameterIds.end());
    // The writes come in exactly the id order, one per history parameter.
    EXPECT_EQ (recorder.writtenIds(), expectedIds);
    EXPECT_TRUE (recorder.eachWriteInItsOwnGesture());
    for (size_t k = 0; k < historyParameterIds.size(); ++k)
        EXPECT_EQ (normalised (historyParameterIds[k]), first[k]) << historyParameterIds[k];

    // The four values changed after the push survive the recall untouched.
    EXPECT_NEAR (value ("output"), -6.5f, 1e-4f);
    EXPECT_EQ (value ("kicknote"), 50.0f);
    EXPECT_EQ (value ("channel"), 9.0f);
    EXPECT_EQ (value ("seqon"), 0.0f);

    EXPECT_EQ (history().size(), 5u) << "recall adds and removes nothing";
    EXPECT_EQ (historyIndex(), 0);

    // The current slot again writes its 32 values once more.
    recorder.clear();
    // Recalling the slot already current is not skipped; it writes all values again.
    page->recallHistory (0);
    EXPECT_EQ (recorder.writtenIds().size(), 32u);
}

// After one push there are 2 entries at index 1, so -1, 2, 7 and 100 are all out of range.
TEST_F (HistoryTest, RecallOutsideTheEntriesDoesNothing)
{
    pushWithSeed (1);
    for (int index : { -1, 2, 7, 100 })
    {
        WriteRecorder recorder (processor);
        page->recallHistory (index);
        EXPECT_TRUE (recorder.events.empty()) << index;
        EXPECT_EQ (historyIndex(), 1) << index;
    }
}
