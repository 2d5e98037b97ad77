// The page's fixed layout: every child where the table puts it, the guard
// against a half-built page, and absolute positions whatever the page's size.

#include <gtest/gtest.h>

#include "OmbrekPanel.h"
#include "OmbrekProcessor.h"

#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace
{
// Empty type whose only job is to select this file's own specialisation of OmbrekPanelAccess,
// separate from the ones the other test files use.
struct LayoutTag
{
};

using R = juce::Rectangle<int>;

// One row of the layout table: a name for failure messages, the child it checks, and the bounds
// that child must have inside the panel.
struct Placement
{
    std::string name;
    // Not owned; it points into the panel, so a row is only good while the panel lives and its
    // member still holds the child. For that reason the half-built test takes its rows before it
    // opens a gap.
    juce::Component* component;
    R bounds;
};
} // namespace

// Reaches the panel's members through the reference it is built with; the fixture builds it after
// the panel.
template <>
struct OmbrekPanelAccess<LayoutTag>
{
    OmbrekPanel& p;

    // The whole page as a table: every child component with the bounds it must get.
    std::vector<Placement> table()
    {
        // Each knob adds two rows, caption first and then slider. The slider starts 2 pixels below
        // the caption: hammer's caption runs from y 112 to 126 and its slider begins at 128.
        std::vector<Placement> t;
        auto knob = [&t](const char* name, Knob* k, R caption, R slider) {
            t.push_back({ std::string(name) + ".caption", &k->caption, caption });
            t.push_back({ std::string(name) + ".slider", &k->slider, slider });
        };
        // Three rows of three small knobs. Columns are at x 28, 107 and 186, 79 apart; rows are at
        // y 112, 246 and 380, 134 apart.
        knob("hammer", p.hammerKnob, { 28, 112, 78, 14 }, { 28, 128, 78, 80 });
        knob("hardness", p.hardnessKnob, { 107, 112, 78, 14 }, { 107, 128, 78, 80 });
        knob("snap", p.snapKnob, { 186, 112, 78, 14 }, { 186, 128, 78, 80 });
        knob("scale", p.scaleKnob, { 28, 246, 78, 14 }, { 28, 262, 78, 80 });
        knob("drift", p.driftKnob, { 107, 246, 78, 14 }, { 107, 262, 78, 80 });
        knob("lr", p.lrKnob, { 186, 246, 78, 14 }, { 186, 262, 78, 80 });
        knob("octave", p.octaveKnob, { 28, 380, 78, 14 }, { 28, 396, 78, 80 });
        knob("output", p.outputKnob, { 107, 380, 78, 14 }, { 107, 396, 78, 80 });
        knob("gate", p.gateKnob, { 186, 380, 78, 14 }, { 186, 396, 78, 80 });
        // The four big knobs have 20-pixel captions and 142-high sliders, in two columns 189
        // apart.
        knob("material", p.materialKnob, { 724, 128, 179, 20 }, { 724, 150, 179, 142 });
        knob("dust", p.dustKnob, { 913, 128, 179, 20 }, { 913, 150, 179, 142 });
        knob("slap", p.slapKnob, { 724, 374, 179, 20 }, { 724, 396, 179, 142 });
        knob("decay", p.decayKnob, { 913, 374, 179, 20 }, { 913, 396, 179, 142 });
        // The right-hand column uses narrower knobs with 58-high sliders, packed edge to edge:
        // 1120 + 84 = 1204, and 1204 + 84 = 1288.
        knob("thump", p.thumpKnob, { 1120, 182, 84, 14 }, { 1120, 198, 84, 58 });
        knob("tail", p.tailKnob, { 1204, 182, 84, 14 }, { 1204, 198, 84, 58 });
        knob("floor", p.floorKnob, { 1288, 182, 84, 14 }, { 1288, 198, 84, 58 });
        knob("voices", p.voicesKnob, { 1120, 266, 70, 14 }, { 1120, 282, 70, 58 });
        knob("wander", p.wanderKnob, { 1190, 266, 70, 14 }, { 1190, 282, 70, 58 });
        knob("seqstepsa", p.seqstepsaKnob, { 1226, 420, 73, 14 }, { 1226, 436, 73, 58 });
        knob("seqhitsa", p.seqhitsaKnob, { 1299, 420, 73, 14 }, { 1299, 436, 73, 58 });
        knob("seqrot", p.seqrotKnob, { 1120, 520, 84, 14 }, { 1120, 536, 84, 58 });
        knob("seqstepsb", p.seqstepsbKnob, { 1204, 520, 84, 14 }, { 1204, 536, 84, 58 });
        knob("seqhitsb", p.seqhitsbKnob, { 1288, 520, 84, 14 }, { 1288, 536, 84, 58 });
        knob("seqskew", p.seqskewKnob, { 1120, 606, 84, 14 }, { 1120, 622, 84, 58 });
        knob("seqnote", p.seqnoteKnob, { 1204, 606, 84, 14 }, { 1204, 622, 84, 58 });
        knob("seqspread", p.seqspreadKnob, { 1288, 606, 84, 14 }, { 1288, 622, 84, 58 });

        // Single widgets, each at one fixed rectangle.
        t.push_back({ "channelBox", &p.channelBox, { 636, 30, 128, 32 } });
        t.push_back({ "presetBox", &p.presetBox, { 774, 30, 196, 32 } });
        t.push_back({ "sectionDice0", &p.sectionDice[0], { 240, 90, 22, 22 } });
        t.push_back({ "sectionDice1", &p.sectionDice[1], { 240, 224, 22, 22 } });
        t.push_back({ "sectionDice2", &p.sectionDice[2], { 1070, 90, 22, 22 } });
        t.push_back({ "seedField", &p.seedField, { 992, 36, 96, 32 } });
        // Held through an owning pointer, like the lock, density and history buttons, so the row
        // reads the raw pointer with get().
        t.push_back({ "xyPad", p.xyPad.get(), { 292, 94, 404, 404 } });
        t.push_back({ "partialsView", &p.partialsView, { 292, 526, 404, 66 } });
        t.push_back({ "soundDice", &p.soundDice, { 1350, 90, 22, 22 } });
        t.push_back({ "bodyBox", &p.bodyBox, { 1120, 116, 252, 26 } });
        t.push_back({ "exciterBox", &p.exciterBox, { 1120, 148, 252, 26 } });
        t.push_back({ "knockButton", &p.knockButton, { 1266, 286, 106, 44 } });
        t.push_back({ "sequenceDice", &p.sequenceDice, { 1350, 358, 22, 22 } });
        t.push_back({ "playButton", &p.playButton, { 1120, 384, 124, 28 } });
        t.push_back({ "seqrateBox", &p.seqrateBox, { 1250, 384, 122, 28 } });
        t.push_back({ "ringView", &p.ringView, { 1120, 418, 100, 100 } });
        t.push_back({ "rollButton", &p.rollButton, { 28, 626, 120, 50 } });
        t.push_back({ "nudgeButton", &p.nudgeButton, { 158, 626, 110, 50 } });
        // Lock buttons start every 78 pixels and are 72 wide: 292, 370, 448, with a 6-pixel gap
        // between them.
        for (int i = 0; i < 3; ++i)
            t.push_back({ "lock" + std::to_string(i), p.lockButtons[(size_t) i].get(), { 292 + 78 * i, 634, 72, 32 } });
        // Density segments start every 24 pixels and are 20 wide; the eighth runs from x 720 to
        // 740.
        for (int i = 0; i < 8; ++i)
            t.push_back({ "density" + std::to_string(i), p.densityButtons[(size_t) i].get(),
                          { 552 + 24 * i, 634, 20, 32 } });
        // History slots start every 36 pixels and are 32 wide; the eighth runs from x 1060 to
        // 1092.
        for (int i = 0; i < 8; ++i)
            t.push_back({ "history" + std::to_string(i), p.historyButtons[(size_t) i].get(),
                          { 808 + 36 * i, 634, 32, 32 } });
        return t;
    }

    // The one child the table leaves out; the first test skips it and counts it separately.
    juce::Component* tooltipWindow() { return &p.tooltipWindow; }
    Knob* floorKnob() { return p.floorKnob; }
    Knob* decayKnob() { return p.decayKnob; }
    void placeKnob(Knob* k, R area, int extra) { p.placeKnob(k, area, extra); }

    // Each way of being half built, with a way to undo it afterwards.
    struct Gap
    {
        std::string name;
        // open takes one required member out of the panel; close puts back exactly what open took.
        std::function<void()> open, close;
    };

    std::vector<Gap> gaps()
    {
        std::vector<Gap> g;
        // Blanks a raw knob pointer. The old pointer is kept in shared storage so that both
        // lambdas, and every copy of the std::function, see the same saved value. The member is
        // captured by reference, so each gap is only usable while the panel lives.
        auto knobGap = [this, &g](const char* name, Knob*& member) {
            auto saved = std::make_shared<Knob*>(nullptr);
            g.push_back({ name, [&member, saved] { *saved = member; member = nullptr; },
                          [&member, saved] { member = *saved; } });
        };
        knobGap("hammerKnob", p.hammerKnob);
        knobGap("decayKnob", p.decayKnob);
        knobGap("gateKnob", p.gateKnob);
        knobGap("seqspreadKnob", p.seqspreadKnob);

        // For owning members: moves the owned child into shared storage, so the member is empty
        // while the component itself stays alive. close moves it back into place.
        auto ownerGap = [&g](std::string name, auto& owner) {
            using Ptr = std::remove_reference_t<decltype(owner)>;
            auto saved = std::make_shared<Ptr>();
            g.push_back({ std::move(name), [&owner, saved] { *saved = std::move(owner); },
                          [&owner, saved] { owner = std::move(*saved); } });
        };
        // Covers the pad, the first and last density buttons, and one button from each of the
        // other button arrays.
        ownerGap("xyPad", p.xyPad);
        ownerGap("lockButtons[2]", p.lockButtons[2]);
        ownerGap("densityButtons[0]", p.densityButtons[0]);
        ownerGap("densityButtons[7]", p.densityButtons[7]);
        ownerGap("historyButtons[4]", p.historyButtons[4]);
        return g;
    }
};

namespace
{
using Access = OmbrekPanelAccess<LayoutTag>;

// Members are built in declaration order: processor, then the panel on it, then the access that
// refers to the panel.
class PanelLayout : public ::testing::Test
{
protected:
    OmbrekProcessor processor;
    OmbrekPanel panel { processor };
    Access access { panel };
};

TEST_F(PanelLayout, EveryChildSitsWhereTheTableSaysAndNothingIsLeftOut)
{
    const auto table = access.table();
    std::set<juce::Component*> placed;
    // For each row: the child exists, sits at its bounds, belongs to this panel, and is listed
    // only once. A duplicate would let the count check below pass while a child is missing from
    // the table.
    for (const auto& row : table)
    {
        ASSERT_NE(row.component, nullptr) << row.name;
        EXPECT_EQ(row.component->getBounds(), row.bounds) << row.name;
        EXPECT_EQ(row.component->getParentComponent(), &panel) << row.name;
        EXPECT_TRUE(placed.insert(row.component).second) << row.name << " listed twice";
    }

    // Every child but the (hidden) tooltip window is in the table.
    for (auto* child : panel.getChildren())
    {
        // The tooltip window is a child with no entry in the table, so it is skipped here and
        // added back in the count below.
        if (child == access.tooltipWindow())
            continue;
        EXPECT_EQ(placed.count(child), 1u) << "unplaced child " << child->getName();
    }
    // Every child is in the table, no row is listed twice, and the counts match, so the table and
    // the children are the same set.
    EXPECT_EQ(panel.getNumChildComponents(), (int) table.size() + 1);
    // A freshly built page has this fixed size.
    EXPECT_EQ(panel.getBounds(), R(0, 0, 1400, 720));
}

TEST_F(PanelLayout, OtherPageSizesKeepEveryAbsolutePosition)
{
    // The sizes cover a smaller page, a moved and larger page, and a 1×1 page. Children keep their
    // table bounds in every case, so the layout never scales with the page.
    for (const R pageBounds : { R(0, 0, 700, 360), R(50, 40, 2000, 1200), R(0, 0, 1, 1) })
    {
        panel.setBounds(pageBounds);
        for (const auto& row : access.table())
            EXPECT_EQ(row.component->getBounds(), row.bounds) << row.name << " at page " << pageBounds.toString();
    }
}

TEST_F(PanelLayout, AHalfBuiltPageTouchesNoBounds)
{
    // A rectangle that no row uses, so any child the layout touched would show up as moved.
    const R sentinel(3, 4, 5, 6);
    for (auto& gap : access.gaps())
    {
        // Move every child away, take one required member out, lay out again.
        const auto rows = access.table();
        // Rows are taken before the gap opens, so every pointer in them still refers to a live
        // child.
        for (const auto& row : rows)
            row.component->setBounds(sentinel);
        // With one member missing, resized must return before it sets any bounds. It cannot place
        // some children and then stop.
        gap.open();
        panel.resized();
        // The member goes back before the checks, so a failing assertion still leaves the panel
        // whole for the next gap.
        gap.close();
        for (const auto& row : rows)
            EXPECT_EQ(row.component->getBounds(), sentinel) << row.name << " moved without " << gap.name;

        // With the member back the same call lays the page out again.
        panel.resized();
        // The table is read again after close, so its rows see the restored members.
        for (const auto& row : access.table())
            EXPECT_EQ(row.component->getBounds(), row.bounds) << row.name << " after " << gap.name;
    }
}

TEST_F(PanelLayout, PlaceKnobCaptionFollowsBigAndFitsTheArea)
{
    struct Case
    {
        const char* name;
        bool useBigKnob;
        // Removes the slider's "big" property for this case only, so the caption falls back to the
        // small height.
        bool dropBigProperty;
        R area;
        // Added to the value-box height to give the slider's height. For a small knob that is 18 +
        // 40 = 58; for a big one it is 22 + 120 = 142. The area's height plays no part.
        int extraHeight;
        // The caption height is the smaller of the area's height and 14 (20 with "big"). The
        // slider starts 2 pixels below the caption. In the "area lower than the caption" case the
        // caption is clipped to 9, so the slider starts at y 6 + 9 + 2 = 17.
        R caption, slider;
    };
    // floor is small (18-pixel value box), decay big (22-pixel box).
    const Case cases[] = {
        { "small knob", false, false, { 10, 20, 84, 84 }, 40, { 10, 20, 84, 14 }, { 10, 36, 84, 58 } },
        { "big knob", true, false, { 10, 20, 179, 206 }, 120, { 10, 20, 179, 20 }, { 10, 42, 179, 142 } },
        { "big knob without the property", true, true, { 10, 20, 179, 206 }, 120, { 10, 20, 179, 14 },
          { 10, 36, 179, 142 } },
        { "area lower than the caption", false, false, { 5, 6, 50, 9 }, 40, { 5, 6, 50, 9 }, { 5, 17, 50, 58 } },
        { "area of no height", true, false, { 5, 6, 50, 0 }, 120, { 5, 6, 50, 0 }, { 5, 8, 50, 142 } },
    };
    for (const auto& c : cases)
    {
        Knob* k = c.useBigKnob ? access.decayKnob() : access.floorKnob();
        // The knob's "big" value is saved before the case runs and written back after it, so a
        // case that removes it does not change the knob for the cases that follow.
        const auto savedBig = k->slider.getProperties()["big"];
        if (c.dropBigProperty)
            k->slider.getProperties().remove("big");
        access.placeKnob(k, c.area, c.extraHeight);
        EXPECT_EQ(k->caption.getBounds(), c.caption) << c.name;
        EXPECT_EQ(k->slider.getBounds(), c.slider) << c.name;
        k->slider.getProperties().set("big", savedBig);
    }
}
} // namespace
