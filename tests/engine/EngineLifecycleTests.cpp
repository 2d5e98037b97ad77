#include "EngineTestSupport.h"
#include "Random.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

TEST(EngineRandom, ReseedWithDefaultSeedGivesKnownState)
{
    KnockEngine engine;
    engine.reseed(4471);
    EXPECT_EQ(engine.rng, 0xB7F7718Au);
    EXPECT_FLOAT_EQ(engine.chaos, 0.283984393f);
    EXPECT_FLOAT_EQ(engine.strikePhase, 0.974914551f);
    EXPECT_FLOAT_EQ(randomDraw(engine.rng), 0.378993034f);

    engine.reseed(0);
    EXPECT_FLOAT_EQ(engine.chaos, 0.1f);
    EXPECT_EQ(engine.strikePhase, 0.0f);
}
