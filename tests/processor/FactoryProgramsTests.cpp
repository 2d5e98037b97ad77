// Factory programs: the table, the names the host lists, and applying a program
// as sixteen separate user gestures.

#include "FactoryPrograms.h"
#include "OmbrekProcessor.h"
#include "ProcessorTestSupport.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

namespace
{
// The forty program names in table order; every run of ten shares a group, so index i belongs to
// group i / 10. They are UTF-8 literals, which is why they are wrapped in juce::String::fromUTF8
// before being compared with the processor's names.
const char* const expectedNames[40] = {
    "Källarping",  "Kalkdamm",     "Ekokammare",     "Tunnelpuls",    "Torrdocka",   "Betongrör",     "Pumprum",
    "Nattbuss",    "Blyhylla",     "Svältkost",      "Snubbelsteg",   "Klonkkontakt", "Lös Planka",   "Fel Fot",
    "Vinglig Trappa", "Skev Stege", "Kortslutning",  "Trasig Klocka", "Hickan",      "Grusväg",       "Fyllpinne",
    "Bambucistern", "Glasdroppe",  "Marimbakällare", "Vattenränna",   "Korkskruv",   "Tumpiano",      "Ölback",
    "Trätofflor",  "Regnränna",    "Kall Kolv",      "Relä i Mörker", "Operationssal", "Hydraulik",   "Vakuumventil",
    "Klockverk",   "Plåttak",      "Kylrum",         "Ombrek 400V",   "Termostat",
};

// Slot order of a program's values array: values[0] is mapx and values[1] is mapy. Every test
// indexes program.values through this list, so its order must match programParameterIds.
const char* const programIds[16] = { "mapx", "mapy", "hammer", "hardness", "snap", "scale", "drift", "lr",
                                     "material", "dust", "slap", "decay", "density", "seed", "octave", "gate" };

// Parameters that a program never writes; the tests check that they keep their values across every
// program change.
const char* const untouchedIds[20] = { "kicknote", "output", "channel", "body", "exciter", "tail", "floor",
                                       "voices", "thump", "wander", "seqon", "seqstepsa", "seqhitsa", "seqrot",
                                       "seqstepsb", "seqhitsb", "seqrate", "seqskew", "seqnote", "seqspread" };

// Turns the parameter's normalised default back into its real range so that it can be compared
// with rawValue. The id must exist, because a null parameter pointer is dereferenced here.
float layoutDefault (OmbrekProcessor& processor, const char* id)
{
    auto* parameter = processor.parameters.getParameter (id);
    return parameter->convertFrom0to1 (parameter->getDefaultValue());
}

// Records what the host hears from the processor: gesture starts, value
// changes and gesture ends, with the parameter's index.
struct HostRecorder final : juce::AudioProcessorListener
{
    // Events in arrival order, such as "begin 5", "change 5", "end 5". Tests compare the whole
    // vector, so both the order and the number of events matter.
    std::vector<std::string> events;

    void audioProcessorParameterChanged (juce::AudioProcessor*, int index, float) override
    {
        events.push_back ("change " + std::to_string (index));
    }

    void audioProcessorParameterChangeGestureBegin (juce::AudioProcessor*, int index) override
    {
        events.push_back ("begin " + std::to_string (index));
    }

    void audioProcessorParameterChangeGestureEnd (juce::AudioProcessor*, int index) override
    {
        events.push_back ("end " + std::to_string (index));
    }

    // Ignored, so that only parameter traffic is recorded.
    void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override {}
};

// The host-facing index of a parameter, used to build the event strings the recorder is expected
// to hold.
int indexOf (OmbrekProcessor& processor, const char* id)
{
    return processor.parameters.getParameter (id)->getParameterIndex();
}
} // namespace

TEST (FactoryProgramTable, NamesAndGroups)
{
    ASSERT_EQ (numFactoryPrograms(), 40);
    ASSERT_EQ (factoryPrograms.size(), 40u);

    for (int i = 0; i < 40; ++i)
    {
        EXPECT_STREQ (factoryPrograms[static_cast<size_t> (i)].name, expectedNames[i]) << "program " << i;
        // Worked case: program 23 is in group 23 / 10 = 2, the third heading "FULL".
        EXPECT_EQ (factoryPrograms[static_cast<size_t> (i)].group, i / 10) << "program " << i;
    }

    const std::vector<std::string> headings (programGroupNames.begin(), programGroupNames.end());
    EXPECT_EQ (headings, (std::vector<std::string> { "TORR", "SNED", "FULL", "KALL" }));

    // The table's own id list must match programIds slot by slot, otherwise the value checks below
    // would compare the wrong parameters.
    for (size_t v = 0; v < 16; ++v)
        EXPECT_STREQ (programParameterIds[v], programIds[v]);
}

TEST (FactoryProgramTable, EachGroupLiesNearItsMapCorner)
{
    // TORR low x low y, SNED high x low y, FULL low x high y, KALL high x high y.
    for (const auto& program : factoryPrograms)
    {
        // Groups 1 and 3 sit on the high-x side and groups 2 and 3 on the high-y side. A KALL
        // program (group 3) therefore needs values[0] and values[1] at 0.5 or above.
        const bool highX = program.group == 1 || program.group == 3;
        const bool highY = program.group >= 2;
        EXPECT_EQ (program.values[0] >= 0.5f, highX) << program.name;
        EXPECT_EQ (program.values[1] >= 0.5f, highY) << program.name;
    }
}

TEST (FactoryProgramTable, ValuesLieInTheirParameterRanges)
{
    OmbrekProcessor processor;

    for (const auto& program : factoryPrograms)
        for (size_t v = 0; v < 16; ++v)
        {
            auto* parameter = processor.parameters.getParameter (programIds[v]);
            ASSERT_NE (parameter, nullptr) << programIds[v];
            const auto range = parameter->getNormalisableRange();
            EXPECT_GE (program.values[v], range.start) << program.name << " " << programIds[v];
            EXPECT_LE (program.values[v], range.end) << program.name << " " << programIds[v];
            // Each value must already be a legal step of its range. Otherwise applying it would
            // round it, and the exact float comparisons in later tests would fail.
            EXPECT_EQ (range.snapToLegalValue (program.values[v]), program.values[v]) << program.name << " " << programIds[v];
        }
}

TEST (FactoryPrograms, HostSeesFortyNamedPrograms)
{
    OmbrekProcessor processor;
    EXPECT_EQ (processor.getNumPrograms(), 40);

    for (int i = 0; i < 40; ++i)
        EXPECT_EQ (processor.getProgramName (i), juce::String::fromUTF8 (expectedNames[i])) << "program " << i;

    // Swedish letters survive as characters, not as bytes.
    EXPECT_EQ (processor.getProgramName (23).length(), 14);
    EXPECT_EQ (std::string (processor.getProgramName (23).toRawUTF8()), "Marimbakällare");

    // Out-of-range indices, including the int extremes, must give an empty name rather than reach
    // into the table.
    for (const int outside : { -1, 40, 41, -40, std::numeric_limits<int>::min(), std::numeric_limits<int>::max() })
        EXPECT_TRUE (processor.getProgramName (outside).isEmpty()) << outside;

    // Names are fixed.
    processor.changeProgramName (3, "Nytt namn");
    EXPECT_EQ (processor.getProgramName (3), "Tunnelpuls");
}

TEST (FactoryPrograms, NewProcessorStartsOnKallarping)
{
    OmbrekProcessor processor;
    EXPECT_EQ (processor.getCurrentProgram(), 0);
    EXPECT_EQ (processor.getProgramName (processor.getCurrentProgram()), juce::String::fromUTF8 ("Källarping"));

    // A new processor already holds program 0's values, compared exactly as they are stored in the
    // table.
    EXPECT_EQ (rawValue (processor, "mapx"), 0.08f);
    EXPECT_EQ (rawValue (processor, "scale"), 2.0f);
    EXPECT_EQ (rawValue (processor, "seed"), 4471.0f);
    EXPECT_EQ (rawValue (processor, "gate"), 0.45f);

    // Program 0 leaves the twenty other parameters at their layout defaults.
    for (const char* id : untouchedIds)
        EXPECT_EQ (rawValue (processor, id), layoutDefault (processor, id)) << id;
}

TEST (FactoryPrograms, ApplyingSetsTheSixteenValuesAndNothingElse)
{
    OmbrekProcessor processor;

    // Move the 20 other parameters away from their defaults first.
    std::vector<float> others;

    for (const char* id : untouchedIds)
    {
        auto* parameter = processor.parameters.getParameter (id);
        // A normalised value below 0.5 goes to 0.8 and any other goes to 0.1, so every parameter
        // moves away from where it started. The resulting real values are kept in others.
        parameter->setValueNotifyingHost (parameter->getValue() < 0.5f ? 0.8f : 0.1f);
        others.push_back (rawValue (processor, id));
    }

    for (int i = 0; i < 40; ++i)
    {
        // Programs are applied one after another without a reset, so the check on others proves
        // that no program in the sequence touches them.
        processor.setCurrentProgram (i);
        EXPECT_EQ (processor.getCurrentProgram(), i);

        for (size_t v = 0; v < 16; ++v)
            EXPECT_EQ (rawValue (processor, programIds[v]), factoryPrograms[static_cast<size_t> (i)].values[v])
                << "program " << i << " " << programIds[v];

        for (size_t o = 0; o < 20; ++o)
            EXPECT_EQ (rawValue (processor, untouchedIds[o]), others[o]) << "program " << i << " " << untouchedIds[o];
    }
}

TEST (FactoryPrograms, EachValueIsItsOwnGesture)
{
    OmbrekProcessor processor;
    HostRecorder host;
    processor.addListener (&host);

    // Program 12 is applied twice: the second call still sends all 48 events even though nothing
    // changes. Program 0 is then applied to check a switch back.
    for (const int program : { 12, 12, 0 }) // applying the current program again re-applies all 16
    {
        host.events.clear();
        processor.setCurrentProgram (program);

        std::vector<std::string> expected;

        for (const char* id : programIds)
        {
            const auto index = std::to_string (indexOf (processor, id));
            // Each of the sixteen parameters gets its own begin, change and end, in programIds
            // order, giving 16 × 3 = 48 events per application.
            expected.insert (expected.end(), { "begin " + index, "change " + index, "end " + index });
        }

        EXPECT_EQ (host.events, expected) << "program " << program;
    }

    processor.removeListener (&host);
}

TEST (FactoryPrograms, ReapplyingMovesKnobsBack)
{
    OmbrekProcessor processor;
    processor.setCurrentProgram (7);
    setParameter (processor, "mapx", 0.5f);
    setParameter (processor, "seed", 17.0f);
    // Editing a knob does not clear the current program index.
    EXPECT_EQ (processor.getCurrentProgram(), 7); // a knob change keeps the program index

    // Selecting the same index again rewrites its values, so mapx returns from 0.5 to program 7's
    // 0.03 and seed from 17 to 8698.
    processor.setCurrentProgram (7);
    EXPECT_EQ (rawValue (processor, "mapx"), 0.03f);
    EXPECT_EQ (rawValue (processor, "seed"), 8698.0f);
}

TEST (FactoryPrograms, IndicesOutsideTheTableChangeNothing)
{
    OmbrekProcessor processor;
    processor.setCurrentProgram (31);
    setParameter (processor, "mapx", 0.5f);

    HostRecorder host;
    processor.addListener (&host);

    // For each of these indices the current program stays 31, the host hears nothing, and mapx
    // keeps its edited 0.5 rather than being reset.
    for (const int outside : { -1, 40, 1000, std::numeric_limits<int>::min() })
    {
        processor.setCurrentProgram (outside);
        EXPECT_EQ (processor.getCurrentProgram(), 31) << outside;
    }

    EXPECT_TRUE (host.events.empty());
    EXPECT_EQ (rawValue (processor, "mapx"), 0.5f);
    processor.removeListener (&host);
}
