/*
 * Defines the 36 parameters and the functions that turn their stored values into display text.
 * Most float parameters store a plain 0..1 value, and each text function maps it to the units
 * shown to the user: milliseconds, cents, hertz or a name. createParameterLayout appends the
 * parameters in the order the host lists them, all with version-1 IDs. The body and exciter
 * choices take their names from the rows of bodyTable and exciterTable, so a choice index is a row
 * index. The output level alone has its own dB range.
 */
#include "ParameterLayout.h"

#include "Exciters.h"
#include "Partials.h"

#include <cmath>
#include <functional>
#include <memory>
#include <vector>

using ParameterList = std::vector<std::unique_ptr<juce::RangedAudioParameter>>;
using FloatText = std::function<juce::String (float)>;
using IntText = std::function<juce::String (int)>;

juce::String fromUtf8 (const char* text)
{
    return text == nullptr ? juce::String() : juce::String::fromUTF8 (text);
}

//==============================================================================
juce::String percentValueText (float v)
{
    // 0.32 shows as "32 %".
    return juce::String (juce::roundToInt (v * 100.0f)) + " %";
}

juce::String hammerValueText (float v)
{
    // Rounds to one of four hammer names: 0.25 × 3 = 0.75 rounds to index 1.
    const int i = juce::jlimit (0, 3, juce::roundToInt (v * 3.0f));
    return fromUtf8 (hammerNames[i]);
}

juce::String snapValueText (float v)
{
    // Spans 2..22 ms: 0.3 gives 8 ms.
    return juce::String (juce::roundToInt (v * 20.0f + 2.0f)) + " ms";
}

juce::String driftValueText (float v)
{
    // Spans 0..50 cents: 0.18 gives "9 c".
    return juce::String (juce::roundToInt (v * 50.0f)) + " c";
}

juce::String lrValueText (float v)
{
    // Spans 0..12 Hz with one decimal: 0.33 gives "4.0 Hz".
    return juce::String (v * 12.0f, 1) + " Hz";
}

juce::String materialValueText (float v)
{
    // Truncates with 3.999 so that 1.0 still lands on index 3 and each quarter of the range gets
    // one name: 0.28 gives 1.12, so index 1.
    const int i = juce::jlimit (0, 3, static_cast<int> (v * 3.999f));
    return fromUtf8 (materialNames[i]);
}

juce::String slapValueText (float v)
{
    // Spans 0..30 ms.
    return juce::String (juce::roundToInt (v * 30.0f)) + " ms";
}

juce::String decayValueText (float v)
{
    // Spans 8..300 ms: 0.22 gives 72.24, shown as "72 ms".
    return juce::String (juce::roundToInt (v * 292.0f + 8.0f)) + " ms";
}

juce::String densityValueText (float v)
{
    // Shown in eighths: 1.0 gives "8 / 8".
    return juce::String (juce::roundToInt (v * 8.0f)) + " / 8";
}

juce::String octaveValueText (int v)
{
    // Octave 1 shows as "+1".
    return "+" + juce::String (v);
}

juce::String noteValueText (int v)
{
    // Middle C (note 60) is C3; notes outside 0..127 give the empty text.
    return juce::MidiMessage::getMidiNoteName (v, true, true, 3);
}

juce::String gateValueText (float v)
{
    // Spans 0..120 ms: 0.35 gives "42 ms".
    return juce::String (juce::roundToInt (v * 120.0f)) + " ms";
}

juce::String channelValueText (int v)
{
    // 0 shows as "ALLA", the value processBlock treats as accepting every MIDI channel.
    return v == 0 ? juce::String ("ALLA") : juce::String (v);
}

juce::String tailValueText (float v)
{
    // Spans x1.0..x5.0 with one decimal: 0 gives "x1.0".
    return "x" + juce::String (v * 4.0f + 1.0f, 1);
}

float floorHertz (float v)
{
    // Spans 60..600 Hz on a log scale: the default 0.766 gives about 350 Hz.
    return 60.0f * std::pow (10.0f, v);
}

juce::String floorValueText (float v)
{
    return juce::String (juce::roundToInt (floorHertz (v))) + " Hz";
}

//==============================================================================
namespace
{
// Float attributes whose text comes from a function of the value alone; the
// framework's maximum length is ignored so texts are never cut short.
juce::AudioParameterFloatAttributes adaptValueText (FloatText text)
{
    // The text function is moved into the lambda, so the attributes own their copy.
    return juce::AudioParameterFloatAttributes().withStringFromValueFunction (
        [text = std::move (text)] (float value, int) { return text (value); });
}

juce::AudioParameterIntAttributes adaptIntValueText (IntText text)
{
    return juce::AudioParameterIntAttributes().withStringFromValueFunction (
        [text = std::move (text)] (int value, int) { return text (value); });
}

void addFloatParameter (ParameterList& list, const char* id, const char* name, float defaultValue, FloatText text)
{
    // Every float added here shares a linear 0..1 range with no step, which is the input the
    // value-text functions expect.
    list.push_back (std::make_unique<juce::AudioParameterFloat> (juce::ParameterID { id, 1 },
                                                                 fromUtf8 (name),
                                                                 juce::NormalisableRange<float> (0.0f, 1.0f, 0.0f, 1.0f),
                                                                 defaultValue,
                                                                 adaptValueText (std::move (text))));
}

void addIntParameter (ParameterList& list, const char* id, const char* name, int minValue, int maxValue, int defaultValue,
                      const juce::AudioParameterIntAttributes& attributes = {})
{
    list.push_back (std::make_unique<juce::AudioParameterInt> (juce::ParameterID { id, 1 }, fromUtf8 (name),
                                                               minValue, maxValue, defaultValue, attributes));
}

void addChoiceParameter (ParameterList& list, const char* id, const char* name, const juce::StringArray& choices,
                         int defaultIndex)
{
    list.push_back (std::make_unique<juce::AudioParameterChoice> (juce::ParameterID { id, 1 }, fromUtf8 (name),
                                                                  choices, defaultIndex));
}

std::unique_ptr<juce::AudioParameterInt> makeKickNoteParameter (const juce::ParameterID& id, int minValue, int maxValue,
                                                                int defaultValue,
                                                                const juce::AudioParameterIntAttributes& attributes)
{
    return std::make_unique<juce::AudioParameterInt> (id, "Kick-not", minValue, maxValue, defaultValue, attributes);
}

template <typename Table>
juce::StringArray tableNames (const Table& table)
{
    juce::StringArray names;

    // Names are added in table order, keeping choice index equal to row index.
    for (const auto& row : table)
        names.add (fromUtf8 (row.name));

    return names;
}
} // namespace

juce::AudioProcessorValueTreeState::ParameterLayout createParameterLayout()
{
    ParameterList list;
    // One note-name attribute set is shared by the kick note and the sequencer note.
    const auto noteText = adaptIntValueText (noteValueText);

    addFloatParameter (list, "mapx", "Karta X", 0.32f, percentValueText);
    addFloatParameter (list, "mapy", "Karta Y", 0.62f, percentValueText);
    addFloatParameter (list, "hammer", "Hammare", 0.25f, hammerValueText);
    addFloatParameter (list, "hardness", "Hårdhet", 0.62f, percentValueText);
    addFloatParameter (list, "snap", "Snap", 0.3f, snapValueText);
    // The default index 2 selects "JUST".
    addChoiceParameter (list, "scale", "Skala", { "12-TET", "24-EDO", "JUST", "SLENDRO" }, 2);
    addFloatParameter (list, "drift", "Drift", 0.18f, driftValueText);
    addFloatParameter (list, "lr", "L/R", 0.33f, lrValueText);
    addFloatParameter (list, "material", "Material", 0.28f, materialValueText);
    addFloatParameter (list, "dust", "Damm", 0.4f, percentValueText);
    addFloatParameter (list, "slap", "Släp", 0.45f, slapValueText);
    addFloatParameter (list, "decay", "Decay", 0.22f, decayValueText);
    addFloatParameter (list, "density", "Täthet", 1.0f, densityValueText);
    addIntParameter (list, "seed", "Frö", 0, 9999, 4471);
    addIntParameter (list, "octave", "Oktav", 0, 3, 1, adaptIntValueText (octaveValueText));
    list.push_back (makeKickNoteParameter (juce::ParameterID { "kicknote", 1 }, 0, 127, 36, noteText));
    // Output level: -24..+6 dB in 0.1 dB steps, default 0 dB, shown with a "dB" label and no
    // custom text.
    list.push_back (std::make_unique<juce::AudioParameterFloat> (juce::ParameterID { "output", 1 },
                                                                 fromUtf8 ("Nivå"),
                                                                 juce::NormalisableRange<float> (-24.0f, 6.0f, 0.1f, 1.0f),
                                                                 0.0f,
                                                                 juce::AudioParameterFloatAttributes().withLabel ("dB")));
    addFloatParameter (list, "gate", "Ghost Gate", 0.35f, gateValueText);
    addIntParameter (list, "channel", "Kanal", 0, 16, 0, adaptIntValueText (channelValueText));
    addChoiceParameter (list, "body", "Kropp", tableNames (bodyTable), 0);
    addChoiceParameter (list, "exciter", "Slag", tableNames (exciterTable), 0);
    addFloatParameter (list, "tail", "Svans", 0.0f, tailValueText);
    addFloatParameter (list, "floor", "Botten", 0.766f, floorValueText);
    addIntParameter (list, "voices", "Röster", 1, 6, 2);
    addFloatParameter (list, "thump", "Tryck", 0.0f, percentValueText);
    addFloatParameter (list, "wander", "Vandra", 0.0f, percentValueText);
    // The sequencer is on by default.
    list.push_back (std::make_unique<juce::AudioParameterBool> (juce::ParameterID { "seqon", 1 },
                                                                fromUtf8 ("Spela själv"), true));
    addIntParameter (list, "seqstepsa", "Ring A steg", 2, 16, 16);
    addIntParameter (list, "seqhitsa", "Ring A slag", 0, 16, 5);
    addIntParameter (list, "seqrot", "Rotera", 0, 15, 2);
    addIntParameter (list, "seqstepsb", "Ring B steg", 2, 16, 7);
    addIntParameter (list, "seqhitsb", "Ring B slag", 0, 16, 2);
    addChoiceParameter (list, "seqrate", "Takt", { "1/16", "1/16T", "1/8", "3/16", "5/16", "1/32" }, 0);
    addFloatParameter (list, "seqskew", "Skev", 0.35f, percentValueText);
    addIntParameter (list, "seqnote", "Ton", 36, 84, 60, noteText);
    addFloatParameter (list, "seqspread", "Spridning", 0.35f, percentValueText);

    // The layout takes ownership of every parameter in list order, which is the order the host
    // shows.
    return { list.begin(), list.end() };
}
