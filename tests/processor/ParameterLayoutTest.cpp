// The parameter table as the host sees it: order, IDs, names, kinds, ranges,
// defaults and the value texts.

#include "OmbrekProcessor.h"
#include "ParameterLayout.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

namespace
{
// The four parameter classes a host can be handed, as told apart by kindOf through dynamic_cast.
enum class Kind { Float, Int, Choice, Bool };

// One expected row of the host's parameter table. The minimum and maximum are compared with the
// normalisable range ends. The interval is compared only for Float rows. The default is given in
// the parameter's own units, not 0..1.
struct ParameterRow
{
    const char* id;
    // Several names hold non-ASCII letters such as å and ö, so rows are compared after reading
    // them through utf8.
    const char* name; // UTF-8
    Kind kind;
    float minimum, maximum, interval, defaultValue;
    // What getText returns for the default with no length limit, e.g. "62 %" for hardness at 0.62.
    const char* defaultText; // UTF-8
};

// In host order. Choice ranges are index ranges; the bool's is 0..1.
const std::vector<ParameterRow> expectedParameters {
    { "mapx", "Karta X", Kind::Float, 0, 1, 0, 0.32f, "32 %" },
    { "mapy", "Karta Y", Kind::Float, 0, 1, 0, 0.62f, "62 %" },
    { "hammer", "Hammare", Kind::Float, 0, 1, 0, 0.25f, "BAKELIT" },
    { "hardness", "Hårdhet", Kind::Float, 0, 1, 0, 0.62f, "62 %" },
    { "snap", "Snap", Kind::Float, 0, 1, 0, 0.3f, "8 ms" },
    { "scale", "Skala", Kind::Choice, 0, 3, 1, 2, "JUST" },
    { "drift", "Drift", Kind::Float, 0, 1, 0, 0.18f, "9 c" },
    { "lr", "L/R", Kind::Float, 0, 1, 0, 0.33f, "4.0 Hz" },
    { "material", "Material", Kind::Float, 0, 1, 0, 0.28f, "KERAMIK" },
    { "dust", "Damm", Kind::Float, 0, 1, 0, 0.4f, "40 %" },
    { "slap", "Släp", Kind::Float, 0, 1, 0, 0.45f, "14 ms" },
    { "decay", "Decay", Kind::Float, 0, 1, 0, 0.22f, "72 ms" },
    { "density", "Täthet", Kind::Float, 0, 1, 0, 1.0f, "8 / 8" },
    { "seed", "Frö", Kind::Int, 0, 9999, 1, 4471, "4471" },
    { "octave", "Oktav", Kind::Int, 0, 3, 1, 1, "+1" },
    { "kicknote", "Kick-not", Kind::Int, 0, 127, 1, 36, "C1" },
    { "output", "Nivå", Kind::Float, -24, 6, 0.1f, 0, "0.0" },
    { "gate", "Ghost Gate", Kind::Float, 0, 1, 0, 0.35f, "42 ms" },
    { "channel", "Kanal", Kind::Int, 0, 16, 1, 0, "ALLA" },
    { "body", "Kropp", Kind::Choice, 0, 24, 1, 0, "KARTAN" },
    { "exciter", "Slag", Kind::Choice, 0, 9, 1, 0, "HAMMARE" },
    { "tail", "Svans", Kind::Float, 0, 1, 0, 0, "x1.0" },
    { "floor", "Botten", Kind::Float, 0, 1, 0, 0.766f, "350 Hz" },
    { "voices", "Röster", Kind::Int, 1, 6, 1, 2, "2" },
    { "thump", "Tryck", Kind::Float, 0, 1, 0, 0, "0 %" },
    { "wander", "Vandra", Kind::Float, 0, 1, 0, 0, "0 %" },
    { "seqon", "Spela själv", Kind::Bool, 0, 1, 1, 1, "On" },
    { "seqstepsa", "Ring A steg", Kind::Int, 2, 16, 1, 16, "16" },
    { "seqhitsa", "Ring A slag", Kind::Int, 0, 16, 1, 5, "5" },
    { "seqrot", "Rotera", Kind::Int, 0, 15, 1, 2, "2" },
    { "seqstepsb", "Ring B steg", Kind::Int, 2, 16, 1, 7, "7" },
    { "seqhitsb", "Ring B slag", Kind::Int, 0, 16, 1, 2, "2" },
    { "seqrate", "Takt", Kind::Choice, 0, 5, 1, 0, "1/16" },
    { "seqskew", "Skev", Kind::Float, 0, 1, 0, 0.35f, "35 %" },
    { "seqnote", "Ton", Kind::Int, 36, 84, 1, 60, "C3" },
    { "seqspread", "Spridning", Kind::Float, 0, 1, 0, 0.35f, "35 %" },
};

// Reads the literal's bytes as UTF-8, so texts like "Hårdhet" compare as the same characters the
// processor built.
juce::String utf8 (const char* text) { return juce::String::fromUTF8 (text); }

// Checks the classes in a fixed order, Float first. A parameter matching none of the four records
// a failure and is still reported as Bool, so the caller's kind comparison continues.
Kind kindOf (juce::AudioProcessorParameter* parameter)
{
    if (dynamic_cast<juce::AudioParameterFloat*> (parameter) != nullptr) return Kind::Float;
    if (dynamic_cast<juce::AudioParameterInt*> (parameter) != nullptr) return Kind::Int;
    if (dynamic_cast<juce::AudioParameterChoice*> (parameter) != nullptr) return Kind::Choice;
    EXPECT_NE (dynamic_cast<juce::AudioParameterBool*> (parameter), nullptr);
    return Kind::Bool;
}

// Looks a parameter up by ID in the processor's parameter tree. A missing ID is reported with the
// ID in the failure message.
juce::RangedAudioParameter& parameter (OmbrekProcessor& processor, const char* id)
{
    auto* p = processor.parameters.getParameter (id);
    EXPECT_NE (p, nullptr) << id;
    return *p;
}

// The text the host gets for a value in the parameter's own units.
juce::String textFor (OmbrekProcessor& processor, const char* id, float value, int maximumLength = 0)
{
    // Converts a value in the parameter's own units to 0..1 before asking for text. For example,
    // output at -24 in its -24..6 range becomes 0 and reads "-24.0". A maximumLength of 0 passes
    // no limit.
    auto& p = parameter (processor, id);
    return p.getText (p.convertTo0to1 (value), maximumLength);
}
} // namespace

// The count is asserted first so that indexing expectedParameters by host position stays in
// bounds.
TEST (ParameterLayout, HostSeesThe36ParametersInOrderWithTheirNamesKindsRangesAndDefaults)
{
    OmbrekProcessor processor;
    const auto& list = processor.getParameters();
    ASSERT_EQ (list.size(), (int) expectedParameters.size());

    // Collects every ID seen. Its size equals the row count at the end only if no two parameters
    // share an ID.
    std::set<juce::String> ids;

    for (int i = 0; i < list.size(); ++i)
    {
        const auto& row = expectedParameters[(size_t) i];
        // Tags every failure in this iteration with the row's ID.
        SCOPED_TRACE (row.id);
        // Every host parameter must be a ranged parameter, because its normalisable range and
        // conversions are read below.
        auto* p = dynamic_cast<juce::RangedAudioParameter*> (list[i]);
        ASSERT_NE (p, nullptr);

        EXPECT_EQ (p->getParameterID(), juce::String (row.id));
        EXPECT_EQ (p->getVersionHint(), 1);
        // A limit of 100 is long enough that no name is shortened before comparison.
        EXPECT_EQ (p->getName (100), utf8 (row.name));
        EXPECT_EQ (kindOf (p), row.kind);
        ids.insert (p->getParameterID());

        const auto& range = p->getNormalisableRange();
        EXPECT_EQ (range.start, row.minimum);
        EXPECT_EQ (range.end, row.maximum);
        // A skew of 1 means the 0..1 mapping is linear, so the midpoint of the range sits at 0.5.
        EXPECT_EQ (range.skew, 1.0f);

        // Float rows carry their own step: 0 means continuous, and output's 0.1 is its dB step.
        // For Int, Choice and Bool rows the row's 1 is not compared.
        if (row.kind == Kind::Float)
        {
            EXPECT_EQ (range.interval, row.interval);
        }

        // The default is compared in own units, e.g. seed's normalised default must map back to
        // exactly 4471 on 0..9999.
        EXPECT_EQ (p->convertFrom0to1 (p->getDefaultValue()), row.defaultValue);
        EXPECT_EQ (p->getText (p->getDefaultValue(), 0), utf8 (row.defaultText));

        EXPECT_TRUE (p->isAutomatable());
        EXPECT_FALSE (p->isMetaParameter());
        EXPECT_FALSE (p->isOrientationInverted());
        EXPECT_EQ (p->getCategory(), juce::AudioProcessorParameter::genericParameter);
        // Only the output level carries a unit label, "dB". Every other parameter has an empty
        // label.
        EXPECT_EQ (p->getLabel(), juce::String (juce::String (row.id) == "output" ? "dB" : ""));
    }

    // Fails when an ID repeats, because the set then holds fewer entries than there are rows.
    EXPECT_EQ (ids.size(), expectedParameters.size());
}

TEST (ParameterLayout, ChoiceListsComeFromTheTablesInRowOrder)
{
    OmbrekProcessor processor;

    // Returns an empty list when the ID is not a choice parameter, so the comparisons below fail
    // instead of dereferencing null.
    auto choices = [&] (const char* id) {
        auto* choice = dynamic_cast<juce::AudioParameterChoice*> (processor.parameters.getParameter (id));
        EXPECT_NE (choice, nullptr);
        return choice != nullptr ? choice->choices : juce::StringArray();
    };

    EXPECT_EQ (choices ("scale"), juce::StringArray ({ "12-TET", "24-EDO", "JUST", "SLENDRO" }));
    EXPECT_EQ (choices ("seqrate"), juce::StringArray ({ "1/16", "1/16T", "1/8", "3/16", "5/16", "1/32" }));

    const auto bodies = choices ("body");
    // 25 body names match the body row's index range 0..24. The 10 exciter names likewise match
    // 0..9.
    ASSERT_EQ (bodies.size(), 25);
    EXPECT_EQ (bodies[0], "KARTAN");
    EXPECT_EQ (bodies[1], "MARIMBA");
    EXPECT_EQ (bodies[5], utf8 ("TRÄBLOCK"));
    EXPECT_EQ (bodies[10], utf8 ("RÖRKLOCKA"));

    const auto exciters = choices ("exciter");
    ASSERT_EQ (exciters.size(), 10);
    EXPECT_EQ (exciters[0], "HAMMARE");
    EXPECT_EQ (exciters[8], "STUDS");
    EXPECT_EQ (exciters[9], "SKRAP");
}

TEST (ParameterLayout, ValueTextsThroughTheParameters)
{
    struct Case { const char* id; float value; const char* text; };

    // Values are in each parameter's own units. Halves round to the even neighbour, e.g. mapx
    // 0.125 is 12.5 and gives "12 %", and density 0.3125 gives "2 / 8".
    const Case cases[] {
        // exact halves go to the even neighbour
        { "mapx", 0.125f, "12 %" }, { "seqskew", 0.125f, "12 %" },
        { "density", 0.3125f, "2 / 8" }, { "density", 0.4375f, "4 / 8" },
        { "hammer", 0.5f, "STÅL" },
        // single precision decides: 0.45f * 30 is exactly 13.5
        { "slap", 0.45f, "14 ms" },
        // hammer ends, material truncates
        { "hammer", 0.0f, "TRÄ" }, { "hammer", 1.0f, "LUFT" },
        { "material", 0.25f, "TRÄ" }, { "material", 0.2501f, "KERAMIK" }, { "material", 1.0f, "GLAS" },
        // tops of the ranges
        { "snap", 1.0f, "22 ms" }, { "drift", 1.0f, "50 c" }, { "lr", 1.0f, "12.0 Hz" }, { "slap", 1.0f, "30 ms" },
        { "decay", 1.0f, "300 ms" }, { "gate", 1.0f, "120 ms" }, { "tail", 1.0f, "x5.0" }, { "floor", 1.0f, "600 Hz" },
        { "mapx", 1.0f, "100 %" }, { "density", 1.0f, "8 / 8" },
        // bottoms
        { "snap", 0.0f, "2 ms" }, { "decay", 0.0f, "8 ms" }, { "floor", 0.0f, "60 Hz" }, { "lr", 0.0f, "0.0 Hz" },
        { "tail", 0.0f, "x1.0" }, { "density", 0.0f, "0 / 8" }, { "output", -24.0f, "-24.0" }, { "output", 6.0f, "6.0" },
        // whole numbers
        { "octave", 0.0f, "+0" }, { "octave", 3.0f, "+3" }, { "seed", 0.0f, "0" }, { "seed", 9999.0f, "9999" },
        { "channel", 0.0f, "ALLA" }, { "channel", 16.0f, "16" }, { "voices", 6.0f, "6" },
        { "kicknote", 0.0f, "C-2" }, { "kicknote", 36.0f, "C1" }, { "kicknote", 60.0f, "C3" },
        { "kicknote", 61.0f, "C#3" }, { "kicknote", 127.0f, "G8" }, { "seqnote", 84.0f, "C5" },
        { "seqnote", 36.0f, "C1" },
        // choices and the switch
        { "scale", 0.0f, "12-TET" }, { "scale", 3.0f, "SLENDRO" }, { "seqrate", 1.0f, "1/16T" },
        { "seqrate", 5.0f, "1/32" }, { "body", 24.0f, "STEN" }, { "body", 20.0f, "STÄNGT RÖR" }, { "seqon", 0.0f, "Off" },
    };

    OmbrekProcessor processor;

    // Each failure reports the ID and the value that produced the wrong text.
    for (const auto& c : cases)
        EXPECT_EQ (textFor (processor, c.id, c.value), utf8 (c.text)) << c.id << " at " << c.value;
}

// The value-text functions return their full text whatever limit the host passes. Only output's
// number text is shortened, e.g. "-24.0" cut to 3 characters reads "-24".
TEST (ParameterLayout, OwnValueTextsIgnoreTheHostsLengthLimitButOutputIsCut)
{
    OmbrekProcessor processor;

    EXPECT_EQ (textFor (processor, "decay", 1.0f, 2), "300 ms");
    EXPECT_EQ (textFor (processor, "hammer", 0.5f, 1), utf8 ("STÅL"));
    EXPECT_EQ (textFor (processor, "kicknote", 61.0f, 2), "C#3");
    EXPECT_EQ (textFor (processor, "channel", 0.0f, 1), "ALLA");
    EXPECT_EQ (textFor (processor, "output", -24.0f, 3), "-24");
}

TEST (ParameterLayout, TypedTextIsParsedInTheParametersOwnUnits)
{
    OmbrekProcessor processor;
    // getValueForText returns a normalised 0..1 value. It is mapped back through convertFrom0to1
    // where own units are expected.
    auto& mapx = parameter (processor, "mapx");
    auto& seed = parameter (processor, "seed");
    auto& scale = parameter (processor, "scale");

    // "45 %" is read as 45, far beyond 0..1, not as 0.45
    EXPECT_EQ (mapx.getValueForText ("45 %"), 1.0f);
    // "1234" parses to a normalised value that maps back to exactly 1234 on seed's 0..9999 range.
    EXPECT_EQ (seed.convertFrom0to1 (seed.getValueForText ("1234")), 1234.0f);
    // A choice name parses to its index; "SLENDRO" is the fourth entry, index 3.
    EXPECT_EQ (scale.convertFrom0to1 (scale.getValueForText ("SLENDRO")), 3.0f);
}

// Calls the free value-text functions directly with 0..1 inputs, without going through a
// parameter.
TEST (ParameterLayout, SinglePrecisionAndRoundingOfTheValueTextFunctions)
{
    // the same product in double precision lies just below 13.5 and would give 13
    EXPECT_LT (static_cast<double> (0.45f) * 30.0, 13.5);
    // In single precision 0.45f * 30 is exactly 13.5, which rounds to the even neighbour 14.
    EXPECT_EQ (slapValueText (0.45f), "14 ms");

    EXPECT_EQ (percentValueText (0.32f), "32 %");
    EXPECT_EQ (percentValueText (0.005f), "0 %");   // 0.5 -> even neighbour 0
    EXPECT_EQ (percentValueText (0.015f), "2 %");   // 1.5 -> 2
    EXPECT_EQ (gateValueText (0.0125f), "2 ms");    // 1.5 -> 2
    EXPECT_EQ (driftValueText (0.01f), "0 c");      // 0.5 -> 0
    EXPECT_EQ (densityValueText (0.0625f), "0 / 8"); // 0.5 -> 0
    EXPECT_EQ (lrValueText (0.33f), "4.0 Hz");
    EXPECT_EQ (tailValueText (0.5f), "x3.0");
    EXPECT_EQ (floorValueText (0.766f), "350 Hz");
    // Note numbers outside 0..127 produce no note name.
    EXPECT_EQ (noteValueText (-1), "");
    EXPECT_EQ (noteValueText (128), "");
    EXPECT_EQ (channelValueText (1), "1");
    EXPECT_EQ (fromUtf8 (nullptr), "");
    // The expected text is spelled as escaped UTF-8 bytes, so the check does not depend on how
    // this source file is encoded.
    EXPECT_EQ (fromUtf8 ("Frö"), juce::String (juce::CharPointer_UTF8 ("Fr\xc3\xb6")));

    // floor maps 0..1 onto 60..600 Hz as 60 · 10^v. For example, the default 0.766 gives 60 ·
    // 5.834 ≈ 350 Hz, the "350 Hz" in the table.
    EXPECT_EQ (floorHertz (0.0f), 60.0f);
    EXPECT_EQ (floorHertz (1.0f), 600.0f);
}
