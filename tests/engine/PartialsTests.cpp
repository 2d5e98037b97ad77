/*
 * Checks computePartials, which turns a map point, a tuning index and a body index into six
 * frequency ratios and six amplitudes. Body 0 and any index outside the named rows give the map
 * blend built from mapCorners; a named body takes its row from bodyTable. Tuning 2 keeps ratios as
 * they are, while the other tunings snap each ratio to a grid of scaleStepCents[t] cents and never
 * change amplitudes. Map coordinates and tunings out of range take the nearest edge.
 */
#include "Partials.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <set>
#include <string>

namespace
{
// label names the case in the failure output.
void expectRatios(const PartialSet& p, const float (&expected)[6], float tolerance, const std::string& label)
{
    for (int i = 0; i < 6; ++i)
        EXPECT_NEAR(p.ratio[i], expected[i], tolerance) << label << " partial " << i;
}
} // namespace

TEST(Partials, CornerZeroZeroPerTuning)
{
    struct Case
    {
        int tuning;
        float ratios[6];
    };
    // Octaves 2 and 4 stay exact in every tuning; tunings 0 and 1 both give 1.49831 for the
    // fifth-like partial, tuning 2 the exact 1.5 and tuning 3 1.51572.
    const Case cases[] = {
        { 0, { 1, 1.49831f, 2, 2.99661f, 4, 5.99323f } },
        { 1, { 1, 1.49831f, 2, 2.99661f, 4, 5.99323f } },
        { 2, { 1, 1.5f, 2, 3, 4, 6 } },
        { 3, { 1, 1.51572f, 2, 3.03143f, 4, 6.06287f } },
        // Out-of-range tunings take the nearest end.
        { -5, { 1, 1.49831f, 2, 2.99661f, 4, 5.99323f } },
        { 9, { 1, 1.51572f, 2, 3.03143f, 4, 6.06287f } },
    };
    for (const Case& c : cases)
    {
        const PartialSet p = computePartials(0.0f, 0.0f, c.tuning, 0);
        expectRatios(p, c.ratios, 6e-6f, "tuning " + std::to_string(c.tuning));
        // Corner amplitudes are the same for every tuning.
        const float amps[6] = { 1, 0.35f, 0.2f, 0.1f, 0.05f, 0.03f };
        for (int i = 0; i < 6; ++i)
            EXPECT_FLOAT_EQ(p.amp[i], amps[i]);
    }
}

TEST(Partials, DefaultMapPoint)
{
    const PartialSet just = computePartials(0.32f, 0.62f, 2, 0);
    const float justRatios[6] = { 1, 1.69572f, 2.2822f, 3.17802f, 4.08131f, 5.14569f };
    expectRatios(just, justRatios, 6e-6f, "just");
    const float amps[6] = { 1, 0.54508f, 0.41108f, 0.32484f, 0.24384f, 0.185592f };
    for (int i = 0; i < 6; ++i)
        EXPECT_NEAR(just.amp[i], amps[i], 2e-6f) << i;

    // Tuning 0 snaps the blended ratios: 1.69572 becomes 1.68179, the 12-TET step at 9 semitones,
    // and 4.08131 becomes exactly 4.
    const PartialSet tet = computePartials(0.32f, 0.62f, 0, 0);
    const float tetRatios[6] = { 1, 1.68179f, 2.24492f, 3.1748f, 4, 5.03968f };
    expectRatios(tet, tetRatios, 6e-6f, "12-TET");
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(tet.amp[i], just.amp[i]); // amplitudes are never snapped
}

TEST(Partials, MapEdgesAndCornersBlend)
{
    // Outside 0..1 the map point sits on the nearest edge.
    const PartialSet inside = computePartials(1.0f, 0.0f, 2, 0);
    // (3, -2) clamps to (1, 0), so every ratio and amplitude must match exactly.
    const PartialSet outside = computePartials(3.0f, -2.0f, 2, 0);
    for (int i = 0; i < 6; ++i)
    {
        EXPECT_EQ(inside.ratio[i], outside.ratio[i]);
        EXPECT_EQ(inside.amp[i], outside.amp[i]);
        // mapCorners holds rows of six values; these tests treat entries 24 to 29 as the (0, 0)
        // corner and 30 to 35 as the (1, 0) corner.
        EXPECT_NEAR(inside.ratio[i], mapCorners[24 + 6 + i], 1e-5f);
    }

    // Halfway between (0,0) and (1,0) the ratios are the geometric means of the two corners.
    const PartialSet half = computePartials(0.5f, 0.0f, 2, 0);
    for (int i = 0; i < 6; ++i)
        EXPECT_NEAR(half.ratio[i], std::sqrt(mapCorners[24 + i] * mapCorners[30 + i]), 1e-5f) << i;

    // The first partial stays 1 in ratio and amplitude everywhere on the map.
    for (float x = 0.0f; x <= 1.0f; x += 0.125f)
        for (float y = 0.0f; y <= 1.0f; y += 0.125f)
            for (int t = 0; t < 4; ++t)
            {
                // Nine x values by nine y values by four tunings: 324 cases, stopping at the first
                // failure.
                const PartialSet p = computePartials(x, y, t, 0);
                ASSERT_NEAR(p.ratio[0], 1.0f, 1e-6f);
                ASSERT_NEAR(p.amp[0], 1.0f, 1e-6f);
            }
}

TEST(Partials, BodyOutsideNamedRowsTakesTheMap)
{
    const PartialSet map = computePartials(0.7f, 0.2f, 1, 0);
    // Negative indices, those just past the table and huge ones all fall back to the map; memcmp
    // compares every byte of the result.
    for (int body : { -1, -1000, 25, 26, 1 << 30 })
    {
        const PartialSet p = computePartials(0.7f, 0.2f, 1, body);
        EXPECT_EQ(std::memcmp(&p, &map, sizeof(PartialSet)), 0) << body;
    }
}

TEST(Partials, NamedBodiesSnapToEachTuningGrid)
{
    // Body 0 is skipped as the map entry; each named row is checked under all four tunings at a
    // map point that must have no effect.
    for (int body = 1; body < bodyCount; ++body)
    {
        const BodyDef& row = bodyTable[body];
        for (int t = 0; t < 4; ++t)
        {
            const PartialSet p = computePartials(0.3f, 0.9f, t, body);
            for (int i = 0; i < 6; ++i)
            {
                EXPECT_EQ(p.amp[i], row.amp[i]);
                if (t == 2)
                {
                    EXPECT_EQ(p.ratio[i], row.ratio[i]) << row.name;
                    continue;
                }
                const float step = scaleStepCents[t];
                const float cents = std::log2(p.ratio[i]) * 1200.0f;
                // On the grid, and the nearest grid point to the stored ratio.
                EXPECT_NEAR(cents / step, std::round(cents / step), 1e-3f) << row.name << " " << i;
                // Together with the integer check above, staying within half a step (plus 0.01
                // cents of slack) of the stored ratio shows the nearest grid point was chosen.
                EXPECT_LE(std::fabs(cents - std::log2(row.ratio[i]) * 1200.0f), step * 0.5f + 0.01f)
                    << row.name << " " << i;
            }
        }
    }
    // Powers of two survive every tuning: KYRKKLOCKA's 0.5 and LOGGTRUMMA's 0.5 and 2.
    for (int t = 0; t < 4; ++t)
    {
        EXPECT_NEAR(computePartials(0, 0, t, 9).ratio[0], 0.5f, 1e-6f);
        EXPECT_NEAR(computePartials(0, 0, t, 19).ratio[4], 0.5f, 1e-6f);
        EXPECT_NEAR(computePartials(0, 0, t, 19).ratio[1], 2.0f, 1e-6f);
    }
    // MARIMBA's 3.99 lands on two octaves in 12-TET.
    EXPECT_NEAR(computePartials(0, 0, 0, 1).ratio[1], 4.0f, 1e-5f);
}

TEST(Partials, BodyTableNamesAreUtf8AndDistinct)
{
    EXPECT_STREQ(bodyTable[0].name, "KARTAN");
    // The literal is split because a hex escape consumes every following hex digit, and B is one.
    EXPECT_STREQ(bodyTable[5].name, "TR\xC3\x84" "BLOCK");
    EXPECT_STREQ(bodyTable[13].name, "PL\xC3\x85T");
    EXPECT_STREQ(bodyTable[20].name, "ST\xC3\x84NGT R\xC3\x96R");
    EXPECT_STREQ(bodyTable[24].name, "STEN");
    std::set<std::string> names;
    for (const BodyDef& row : bodyTable)
    {
        names.insert(row.name);
        // Only the two named rows may start with an amplitude other than 1.
        EXPECT_EQ(row.amp[0] == 1.0f || std::string(row.name) == "KARTAN" || std::string(row.name) == "KYRKKLOCKA", true)
            << row.name;
    }
    // A duplicate name would shrink the set below 25.
    EXPECT_EQ(names.size(), 25u);
    EXPECT_EQ(bodyTable[24].damping, 2.6f);
}
