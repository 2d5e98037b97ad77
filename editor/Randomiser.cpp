// The page's randomiser: free rolls from the page's own generator, the seeded
// roll, the section dice and the nudge. The order of the generator calls below
// is what makes a seed bring back its values, so it must not be rearranged.

#include "OmbrekPanel.h"

#include "OmbrekProcessor.h"

namespace
{
float clampUnit (float v) noexcept
{
    return v < 0.0f ? 0.0f : (v > 1.0f ? 1.0f : v);
}
} // namespace

void OmbrekPanel::setParameterValue (const juce::String& parameterId, float value)
{
    processor.setParameterInGesture (parameterId, value);
}

float OmbrekPanel::getParameterValue (const juce::String& parameterId) const
{
    auto* raw = processor.parameters.getRawParameterValue (parameterId);
    jassert (raw != nullptr);
    return raw != nullptr ? raw->load() : 0.0f;
}

void OmbrekPanel::jitterParameter (const juce::String& parameterId, float amount)
{
    auto* parameter = processor.parameters.getParameter (parameterId);
    if (parameter == nullptr)
        return;

    const float u = random.nextFloat();
    const float v = clampUnit (parameter->getValue() + ((u - 0.5f) + (u - 0.5f)) * amount);

    parameter->beginChangeGesture();
    parameter->setValueNotifyingHost (v);
    parameter->endChangeGesture();
}

float OmbrekPanel::rollWithChance (float zeroChance, float scale)
{
    if (random.nextFloat() < zeroChance)
        return 0.0f;
    return random.nextFloat() * scale;
}

void OmbrekPanel::rollSequencer()
{
    const int stepsA = sequencerStepChoices[(size_t) random.nextInt (10)];
    const int stepsB = sequencerStepChoices[(size_t) random.nextInt (10)];

    setParameterValue ("seqstepsa", (float) stepsA);
    setParameterValue ("seqhitsa", (float) (random.nextInt (juce::jmax (1, stepsA / 2)) + 1));
    setParameterValue ("seqrot", (float) random.nextInt (juce::jmin (stepsA, 16)));
    setParameterValue ("seqstepsb", (float) stepsB);
    // Ring B may come out empty, which leaves ring A playing alone.
    setParameterValue ("seqhitsb", (float) random.nextInt (juce::jmax (1, stepsB / 2)));
    setParameterValue ("seqrate", (float) sequencerRateChoices[(size_t) random.nextInt (8)]);
    setParameterValue ("seqskew", random.nextFloat() * 0.8f);
    setParameterValue ("seqspread", random.nextFloat() * 0.7f);

    pushHistory();
}

void OmbrekPanel::rollSound (bool withMaterial)
{
    // Body 0 is the map itself; the dice always pick one of the named bodies.
    setParameterValue ("body", (float) (random.nextInt (24) + 1));
    setParameterValue ("exciter", (float) random.nextInt (10));
    setParameterValue ("thump", rollWithChance (0.5f, 0.7f));
    setParameterValue ("tail", rollWithChance (0.5f, 0.6f));
    setParameterValue ("wander", rollWithChance (0.7f, 0.5f));

    if (withMaterial)
    {
        setParameterValue ("material", random.nextFloat());
        setParameterValue ("hardness", random.nextFloat() * 0.7f + 0.3f);
        setParameterValue ("decay", random.nextFloat() * 0.5f + 0.1f);
        setParameterValue ("floor", random.nextFloat() * 0.4f + 0.45f);
    }

    pushHistory();
}

void OmbrekPanel::nudge()
{
    if (! lockButtons[1]->getToggleState())
    {
        jitterParameter ("mapx", 0.06f);
        jitterParameter ("mapy", 0.06f);
    }

    if (! lockButtons[0]->getToggleState())
        for (auto* id : soundKnobIds)
            jitterParameter (id, 0.07f);

    if (! lockButtons[2]->getToggleState())
        jitterParameter ("slap", 0.07f);

    // The seed only counts on, so the nudged sound keeps a number of its own.
    const int seed = juce::roundToInt (getParameterValue ("seed"));
    setParameterValue ("seed", (float) ((seed + 1) % 10000));

    pushHistory();
}

float OmbrekPanel::cornerRange (const CornerBounds& bounds, juce::Random& generator,
                                const CornerWeights& weights) const
{
    const float u = generator.nextFloat();
    const float lo = 0.0f + weights.w00 * bounds.lo00 + weights.w10 * bounds.lo10
                   + weights.w01 * bounds.lo01 + weights.w11 * bounds.lo11;
    const float hi = 0.0f + weights.w00 * bounds.hi00 + weights.w10 * bounds.hi10
                   + weights.w01 * bounds.hi01 + weights.w11 * bounds.hi11;
    return lo + (hi - lo) * u;
}

int OmbrekPanel::pickScale (juce::Random& generator, const CornerWeights& weights) const
{
    std::array<float, 4> p {};
    for (size_t k = 0; k < p.size(); ++k)
    {
        const auto& row = scaleWeights[k];
        p[k] = 0.0f + weights.w00 * row[0] + weights.w10 * row[1] + weights.w01 * row[2] + weights.w11 * row[3];
    }

    float m = generator.nextFloat() * (0.0f + p[0] + p[1] + p[2] + p[3]);
    for (size_t k = 0; k < p.size(); ++k)
    {
        if (m < p[k])
            return (int) k;
        m -= p[k];
    }
    // Rounding can leave m at the very top of the sum; the common tuning takes it.
    return 2;
}

void OmbrekPanel::rollFromSeed (int seed)
{
    // A generator of its own, so the same seed gives the same values whatever
    // the dice did before.
    juce::Random g ((juce::int64) seed);

    float x = getParameterValue ("mapx");
    float y = getParameterValue ("mapy");

    if (! lockButtons[1]->getToggleState())
    {
        x = g.nextFloat();
        setParameterValue ("mapx", x);
        y = g.nextFloat();
        setParameterValue ("mapy", y);
    }

    const auto weights = CornerWeights::atPoint (x, y);

    if (! lockButtons[0]->getToggleState())
    {
        for (auto* id : soundKnobIds)
            setParameterValue (id, cornerRange (cornerBoundsFor (id), g, weights));
        setParameterValue ("scale", (float) pickScale (g, weights));
    }

    if (! lockButtons[2]->getToggleState())
    {
        setParameterValue ("slap", cornerRange (cornerBoundsFor ("slap"), g, weights));
        const int hits = juce::jlimit (1, 8, juce::roundToInt (cornerRange (densityCountBounds, g, weights)));
        setParameterValue ("density", (float) hits * 0.125f);
    }

    setParameterValue ("seed", (float) seed);

    pushHistory();
}

void OmbrekPanel::rollSection (int section)
{
    // One draw from the page's generator seeds the section's own generator
    // (a negative draw keeps its sign in the 64-bit seed).
    juce::Random g ((juce::int64) random.nextInt());

    const auto weights = CornerWeights::atPoint (getParameterValue ("mapx"), getParameterValue ("mapy"));

    auto roll = [&] (const char* id) { setParameterValue (id, cornerRange (cornerBoundsFor (id), g, weights)); };

    if (section == 0)
    {
        roll ("hammer");
        roll ("hardness");
        roll ("snap");
    }
    else if (section == 1)
    {
        setParameterValue ("scale", (float) pickScale (g, weights));
        roll ("drift");
        roll ("lr");
    }
    else if (section == 2)
    {
        roll ("material");
        roll ("dust");
        roll ("slap");
        roll ("decay");
    }

    pushHistory();
}
