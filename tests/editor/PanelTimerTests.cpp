// The page's refresh tick: hit flash, partials of the map point, seed text,
// density segments and history slots. The tests drive the tick by hand.

#include <gtest/gtest.h>

#include "OmbrekPanel.h"
#include "OmbrekProcessor.h"
#include "Partials.h"
#include "ProcessorTestSupport.h"

namespace
{
// Empty type that selects this file's specialisation of OmbrekPanelAccess.
struct TimerTag
{
};
} // namespace

template <>
struct OmbrekPanelAccess<TimerTag>
{
    OmbrekPanel& p;

    // Dereferences the owning pointer; the pad is present for as long as the panel is whole.
    XYPad& pad() { return *p.xyPad; }
    PartialsView& partials() { return p.partialsView; }
    juce::Label& seedField() { return p.seedField; }
    PanelButton& density(int i) { return *p.densityButtons[(size_t) i]; }
    PanelButton& slot(int i) { return *p.historyButtons[(size_t) i]; }
    // The hit counter value the panel last saw. It is set at construction and updated by each
    // tick.
    int lastHitCount() const { return p.lastHitCount; }
    int historySize() const { return (int) p.history.size(); }
    void stopTimer() { p.stopTimer(); }
};

namespace
{
using Access = OmbrekPanelAccess<TimerTag>;

class PanelTimer : public ::testing::Test
{
protected:
    void SetUp() override { access.stopTimer(); } // ticks only when the test says

    void set(const char* id, float value) { setParameter(processor, id, value); }

    // Runs the refresh step directly, once per call, so each check sees exactly the ticks before
    // it.
    void tick() { panel.timerCallback(); }

    OmbrekProcessor processor;
    OmbrekPanel panel { processor };
    Access access { panel };
};

TEST_F(PanelTimer, FlashDecaysGeometricallyAndAnyCounterChangeRestartsIt)
{
    auto& pad = access.pad();
    tick();
    EXPECT_EQ(pad.flash, 0.0f) << "no hits: the flash never rises";

    // The counter is written directly; a tick compares it with lastHitCount.
    processor.hitCounter = 5;
    tick();
    // Any change in the counter sets the flash to 1; each tick without a change multiplies it by
    // 0.82f. Exact equality holds because the same float multiply is done once per tick: 1 → 0.82
    // → 0.6724.
    EXPECT_EQ(pad.flash, 1.0f);
    tick();
    EXPECT_EQ(pad.flash, 0.82f);
    tick();
    EXPECT_EQ(pad.flash, 0.82f * 0.82f);
    EXPECT_NEAR(pad.flash, 0.6724f, 1e-6f);

    // A counter that changes on every tick keeps the flash full.
    for (int hits : { 6, 9, 10 })
    {
        processor.hitCounter = hits;
        tick();
        EXPECT_EQ(pad.flash, 1.0f) << hits;
    }

    // A counter that went back (the engine was reset) flashes once as well.
    tick();
    EXPECT_EQ(pad.flash, 0.82f);
    processor.hitCounter = 2;
    tick();
    EXPECT_EQ(pad.flash, 1.0f);
    EXPECT_EQ(access.lastHitCount(), 2);
}

// The panel is built after the counter already reads 57. It records 57 as its starting count, so
// the first tick sees no change and does not flash.
TEST(PanelTimerOpening, HitsBeforeThePageExistedNeverFlash)
{
    OmbrekProcessor processor;
    processor.hitCounter = 57;
    OmbrekPanel panel(processor);
    Access access { panel };
    access.stopTimer();
    EXPECT_EQ(access.lastHitCount(), 57);
    panel.timerCallback();
    EXPECT_EQ(access.pad().flash, 0.0f);
}

TEST_F(PanelTimer, PartialsFollowTheMapPointAndTuningButNotTheBody)
{
    struct Case
    {
        float x, y;
        int scale, body;
    };
    // The same map point appears with body 0 and body 9, so the view must be the same whatever the
    // body.
    const Case cases[] = { { 0.0f, 0.0f, 0, 0 }, { 0.32f, 0.62f, 2, 0 }, { 0.32f, 0.62f, 2, 9 },
                           { 1.0f, 0.25f, 3, 17 }, { 0.7f, 1.0f, 1, 0 } };
    for (const auto& c : cases)
    {
        set("mapx", c.x);
        set("mapy", c.y);
        set("scale", (float) c.scale);
        set("body", (float) c.body);
        tick();
        // The expected values are computed from the parameters as stored, not from the case
        // values, so any rounding the parameter applies affects both sides alike. The last
        // argument is 0 whatever body is set.
        const auto expected = computePartials(processor.parameters.getRawParameterValue("mapx")->load(),
                                              processor.parameters.getRawParameterValue("mapy")->load(), c.scale, 0);
        for (size_t i = 0; i < 6; ++i)
        {
            EXPECT_EQ(access.partials().ratios[i], expected.ratio[i]) << "partial " << i << " body " << c.body;
            EXPECT_EQ(access.partials().amplitudes[i], expected.amp[i]) << "partial " << i << " body " << c.body;
        }
    }
}

TEST_F(PanelTimer, SeedTextIsPaddedToFourDigits)
{
    // The constructor writes no seed text; the first tick does.
    EXPECT_TRUE(access.seedField().getText().isEmpty()) << "empty until the first tick";
    struct Case
    {
        float seed;
        const char* shown;
    };
    // The seed is shown as '#' and four digits with leading zeros: 7 shows as #0007 and 9999 as
    // #9999.
    for (const Case c : { Case { 42.0f, "#0042" }, Case { 0.0f, "#0000" }, Case { 9999.0f, "#9999" },
                          Case { 4471.0f, "#4471" }, Case { 7.0f, "#0007" } })
    {
        set("seed", c.seed);
        tick();
        EXPECT_EQ(access.seedField().getText(), c.shown);
    }
}

TEST_F(PanelTimer, SeedFieldIsLeftAloneWhileBeingEdited)
{
    set("seed", 42.0f);
    tick();
    ASSERT_EQ(access.seedField().getText(), "#0042");

    // The timer's own writes send no change message, so they never roll a seed.
    const int historyBefore = access.historySize();
    set("seed", 43.0f);
    tick();
    EXPECT_EQ(access.seedField().getText(), "#0043");
    // The history does not grow, so the timer's setText raised no change that rolled or recorded a
    // seed.
    EXPECT_EQ(access.historySize(), historyBefore);

    access.seedField().showEditor();
    ASSERT_TRUE(access.seedField().isBeingEdited());
    set("seed", 1234.0f);
    tick();
    // While the editor is open the tick does not overwrite the text, even though the seed changed
    // to 1234.
    EXPECT_EQ(access.seedField().getText(), "#0043");

    access.seedField().hideEditor(true); // Escape: nothing typed is kept
    tick();
    // Once the editor is closed, the next tick catches up with the stored seed.
    EXPECT_EQ(access.seedField().getText(), "#1234");
}

TEST_F(PanelTimer, DensitySegmentsLightUpToTheRoundedCount)
{
    struct Case
    {
        float density;
        int lit;
    };
    // The lit count is density × 8 rounded half to even. 0.0625 gives 0.5 → 0, 0.1875 gives 1.5 →
    // 2, 0.3125 gives 2.5 → 2, and 0.8 gives 6.4 → 6. Segments below the count are lit.
    const Case cases[] = { { 0.0f, 0 }, { 1.0f, 8 }, { 0.5f, 4 }, { 0.0625f, 0 }, { 0.125f, 1 },
                           { 0.1875f, 2 }, { 0.3125f, 2 }, { 0.8f, 6 } };
    for (const auto& c : cases)
    {
        set("density", c.density);
        tick();
        for (int i = 0; i < 8; ++i)
            EXPECT_EQ(access.density(i).lit, i < c.lit) << "density " << c.density << " segment " << i;
    }
}

TEST_F(PanelTimer, HistorySlotsShowFilledAndCurrentEntries)
{
    // Slots below the entry count exist, and only the slot at the current index is lit.
    auto expectSlots = [this](int entries, int current) {
        for (int i = 0; i < 8; ++i)
        {
            EXPECT_EQ(access.slot(i).exists, i < entries) << "slot " << i;
            EXPECT_EQ(access.slot(i).lit, i == current) << "slot " << i;
        }
    };

    tick();
    // A fresh page already holds one entry, and it is the current one.
    expectSlots(1, 0);

    for (int k = 1; k <= 4; ++k)
    {
        set("hammer", 0.1f * (float) k);
        panel.pushHistory();
    }
    tick();
    expectSlots(5, 4);

    // Recalling moves the current index to 2 and leaves all five entries in place.
    panel.recallHistory(2);
    tick();
    expectSlots(5, 2);
}
} // namespace
