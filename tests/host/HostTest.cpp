// Loads the built OMBREK.vst3 the way a host does and checks what a host sees:
// the module's factory and class entries, the plug-in description, buses,
// parameters and their texts, programs, sound, the MIDI controllers, state.
//
// Usage: host_test <path>   (the bundle folder; on Windows also the module
// file inside it). Prints one line per failed check and ends with the line
// "N passed, N failed"; exits with 0 only when nothing failed.

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_events/juce_events.h>

// The SDK's interface headers, as the framework itself compiles them.
#if defined(__GNUC__)
 #pragma GCC diagnostic push
 #pragma GCC diagnostic ignored "-Wshadow"
 #pragma GCC diagnostic ignored "-Wunused-parameter"
 #pragma GCC diagnostic ignored "-Wnon-virtual-dtor"
#endif
#include <pluginterfaces/base/ipluginbase.h>
#include <pluginterfaces/vst/ivstaudioprocessor.h>
#include <pluginterfaces/vst/ivstcomponent.h>
#include <pluginterfaces/vst/ivsteditcontroller.h>
#include <pluginterfaces/vst/ivstmessage.h>
#include <pluginterfaces/vst/ivstunits.h>
#if defined(__GNUC__)
 #pragma GCC diagnostic pop
#endif

#include <algorithm>
#include <cstring>
#include <functional>
#include <iostream>
#include <memory>
#include <vector>

namespace
{
//==============================================================================
int passed = 0;
// Together with passed, it is the tally that main prints; main's exit code is 0 only when this
// stays 0.
int failed = 0;
// Set at the start of each group of checks and printed in every failure line, so each failure is
// labelled by the group that last set it.
const char* currentGroup = "";

// Passing checks are only counted; a failure prints the group, the source line and the text.
void check (bool ok, const juce::String& what, int line)
{
    if (ok)
    {
        ++passed;
        return;
    }

    ++failed;
    std::cout << "FAIL [" << currentGroup << "] line " << line << ": " << what << std::endl;
}

template <typename T>
juce::String describe (const T& value) { return juce::String (value); }
// A plain overload, preferred over the template for bool, so a failed comparison prints true or
// false rather than the number.
juce::String describe (bool value) { return value ? "true" : "false"; }

// Both sides are compared with ==, so a juce::String on one side and a string literal on the other
// compare as text.
template <typename A, typename B>
void checkEqual (const A& actual, const B& expected, const char* actualText, const char* expectedText, int line)
{
    const bool ok = actual == expected;

    if (ok)
    {
        check (true, {}, line);
        return;
    }

    juce::String what;
    what << actualText << " == " << expectedText << " (got \"" << describe (actual) << "\", expected \""
         << describe (expected) << "\")";
    check (false, what, line);
}

// The condition's source text becomes the failure message and __LINE__ gives the line of the
// check.
#define CHECK(condition) check ((condition), #condition, __LINE__)
#define CHECK_EQ(actual, expected) checkEqual ((actual), (expected), #actual, #expected, __LINE__)

// The expected names contain letters outside ASCII, so they are decoded as UTF-8 before comparing.
juce::String utf8 (const char* text) { return juce::String::fromUTF8 (text); }

// The SDK's 128-character UTF-16 buffers are read up to their terminating zero.
juce::String fromString128 (const Steinberg::Vst::String128 text)
{
    return juce::String (juce::CharPointer_UTF16 (reinterpret_cast<const juce::CharPointer_UTF16::CharType*> (text)));
}

//==============================================================================
// What the host must see.
struct OwnParameter
{
    const char* id;
    const char* name;
    const char* defaultText;
};

// Listed in the plug-in's parameter order, because checkParameters matches entry i against
// parameter i.
const OwnParameter ownParameters[] {
    { "mapx", "Karta X", "32 %" },        { "mapy", "Karta Y", "62 %" },        { "hammer", "Hammare", "BAKELIT" },
    { "hardness", "Hårdhet", "62 %" },    { "snap", "Snap", "8 ms" },           { "scale", "Skala", "JUST" },
    { "drift", "Drift", "9 c" },          { "lr", "L/R", "4.0 Hz" },            { "material", "Material", "KERAMIK" },
    { "dust", "Damm", "40 %" },           { "slap", "Släp", "14 ms" },          { "decay", "Decay", "72 ms" },
    { "density", "Täthet", "8 / 8" },     { "seed", "Frö", "4471" },            { "octave", "Oktav", "+1" },
    { "kicknote", "Kick-not", "C1" },     { "output", "Nivå", "0.0" },          { "gate", "Ghost Gate", "42 ms" },
    { "channel", "Kanal", "ALLA" },       { "body", "Kropp", "KARTAN" },        { "exciter", "Slag", "HAMMARE" },
    { "tail", "Svans", "x1.0" },          { "floor", "Botten", "350 Hz" },      { "voices", "Röster", "2" },
    { "thump", "Tryck", "0 %" },          { "wander", "Vandra", "0 %" },        { "seqon", "Spela själv", "On" },
    { "seqstepsa", "Ring A steg", "16" }, { "seqhitsa", "Ring A slag", "5" },   { "seqrot", "Rotera", "2" },
    { "seqstepsb", "Ring B steg", "7" },  { "seqhitsb", "Ring B slag", "2" },   { "seqrate", "Takt", "1/16" },
    { "seqskew", "Skev", "35 %" },        { "seqnote", "Ton", "C3" },           { "seqspread", "Spridning", "35 %" },
};

// The count of ownParameters; the bypass and program parameters follow directly at 36 and 37.
constexpr int numOwnParameters = 36;
constexpr int bypassIndex = 36;
constexpr int programIndex = 37;
constexpr int firstMidiControllerIndex = 38;
// 16 channels of 130 entries each, so the last one is index 38 + 2080 − 1 = 2117, named MIDI CC
// 15|129.
constexpr int numMidiControllerParameters = 16 * 130;

// Forty names in program order; checkRawComponentAndController also reads entry 23 through the
// unit interface.
const char* const programNames[] {
    "Källarping", "Kalkdamm", "Ekokammare", "Tunnelpuls", "Torrdocka", "Betongrör", "Pumprum", "Nattbuss",
    "Blyhylla", "Svältkost", "Snubbelsteg", "Klonkkontakt", "Lös Planka", "Fel Fot", "Vinglig Trappa", "Skev Stege",
    "Kortslutning", "Trasig Klocka", "Hickan", "Grusväg", "Fyllpinne", "Bambucistern", "Glasdroppe", "Marimbakällare",
    "Vattenränna", "Korkskruv", "Tumpiano", "Ölback", "Trätofflor", "Regnränna", "Kall Kolv", "Relä i Mörker",
    "Operationssal", "Hydraulik", "Vakuumventil", "Klockverk", "Plåttak", "Kylrum", "Ombrek 400V", "Termostat",
};

// The host's numeric identity of a parameter: the 31-bit hash of its ID.
juce::String hostParameterId (const char* id)
{
    // Turned into decimal text, because the hosted parameter reports its ID as a string.
    return juce::String (static_cast<juce::uint32> (juce::String (id).hashCode()) & 0x7fffffffu);
}

// Decimal text of a four-character code, for comparing with the hosted parameter's ID string.
juce::String numericId (juce::uint32 code)
{
    return juce::String (static_cast<juce::uint32> (code));
}

//==============================================================================
struct Paths
{
    juce::File plugin;  // what the framework's host is given
    juce::File module;  // the dynamic library inside the bundle
};

// On Windows a bundle folder becomes the module file inside it, for example
// OMBREK.vst3/Contents/x86_64-win/OMBREK.vst3, and that file serves as both paths. Elsewhere a
// file given instead of the folder is taken as the .so three levels below the bundle, and the
// module is Contents/x86_64-linux/<bundle name>.so.
Paths resolvePaths (const juce::File& given)
{
   #if JUCE_WINDOWS
    const auto module = given.isDirectory() ? given.getChildFile ("Contents/x86_64-win/" + given.getFileName()) : given;
    return { module, module };
   #else
    const auto bundle = given.isDirectory() ? given : given.getParentDirectory().getParentDirectory().getParentDirectory();
    return { bundle, bundle.getChildFile ("Contents/x86_64-linux/" + bundle.getFileNameWithoutExtension() + ".so") };
   #endif
}

//==============================================================================
// The module's factory and class entries, read straight through the VST3
// interfaces. The framework's host has the module loaded at this point.
void checkFactory (const juce::File& moduleFile)
{
    currentGroup = "factory";
    using namespace Steinberg;

    // The module is opened a second time here; the factory and class checks below go straight
    // through the raw interfaces.
    juce::DynamicLibrary library;
    CHECK (library.open (moduleFile.getFullPathName()));

    auto getFactory = reinterpret_cast<IPluginFactory* (PLUGIN_API*)()> (library.getFunction ("GetPluginFactory"));
    CHECK (getFactory != nullptr);
   #if JUCE_WINDOWS
    // Each platform's module entry and exit functions must be exported as well as the factory.
    CHECK (library.getFunction ("InitDll") != nullptr);
    CHECK (library.getFunction ("ExitDll") != nullptr);
   #else
    CHECK (library.getFunction ("ModuleEntry") != nullptr);
    CHECK (library.getFunction ("ModuleExit") != nullptr);
   #endif

    if (getFactory == nullptr)
        return;

    IPluginFactory* factory = getFactory();
    CHECK (factory != nullptr);

    if (factory == nullptr)
        return;

    // Zero-initialised so that any field the factory leaves unwritten reads as empty.
    PFactoryInfo info {};
    CHECK (factory->getFactoryInfo (&info) == kResultOk);
    CHECK_EQ (juce::String (info.vendor), "Quorvane AUDIO");
    CHECK (juce::String (info.url).startsWith ("https://"));
    CHECK (std::strlen (info.url) <= 255);
    CHECK_EQ (juce::String (info.email), "");
    // The flags must be exactly the Unicode flag, with no other bit set.
    CHECK_EQ (info.flags, (int32) PFactoryInfo::kUnicode);

    IPluginFactory2* factory2 = nullptr;
    // Needed for getClassInfo2; if the query fails, the loop below does no iterations.
    CHECK (factory->queryInterface (IPluginFactory2::iid, reinterpret_cast<void**> (&factory2)) == kResultOk);

    const int32 classCount = factory->countClasses();
    CHECK (classCount >= 2);

    // Only a note: two classes still pass the count check above.
    if (classCount == 2)
        std::cout << "note: the module lists no compatibility class and reports SDK \"VST 3.7.2\" "
                     "(limit of the framework version this build uses)" << std::endl;

    struct ExpectedClass
    {
        const char* category;
        juce::uint32 firstLong, secondLong;
        const unsigned char windowsFirstBytes[8];
        uint32 flags;
        const char* subCategories;
    };

    // The third entry is checked only when the module lists a third class, because the loop runs
    // up to the smaller of the class count and 3.
    const ExpectedClass expected[] {
        { "Audio Module Class", 0xABCDEF01, 0x9182FAEB, { 0x01, 0xEF, 0xCD, 0xAB, 0x82, 0x91, 0xEB, 0xFA }, 2, "Instrument|Drum" },
        { "Component Controller Class", 0xABCDEF01, 0x1234ABCD, { 0x01, 0xEF, 0xCD, 0xAB, 0x34, 0x12, 0xCD, 0xAB }, 2, "Instrument|Drum" },
        { "Plugin Compatibility Class", 0xABCDEF01, 0xC0DEF00D, { 0x01, 0xEF, 0xCD, 0xAB, 0xDE, 0xC0, 0x0D, 0xF0 }, 0, "" },
    };

    for (int32 i = 0; i < juce::jmin (classCount, (int32) 3) && factory2 != nullptr; ++i)
    {
        const auto& e = expected[i];
        PClassInfo2 c {};
        CHECK (factory2->getClassInfo2 (i, &c) == kResultOk);

        CHECK_EQ (juce::String (c.category), e.category);
        CHECK_EQ (juce::String (c.name), "OMBREK");
        CHECK_EQ (juce::String (c.vendor), "Quorvane AUDIO");
        CHECK_EQ (juce::String (c.version), "1.1.0");
        CHECK_EQ (juce::String (c.subCategories), e.subCategories);
        CHECK_EQ ((juce::int64) c.classFlags, (juce::int64) e.flags);
        CHECK_EQ (c.cardinality, (int32) PClassInfo::kManyInstances);
        CHECK (juce::String (c.sdkVersion).startsWith ("VST 3."));

        // the class ID: the class's fixed half, then the two codes in order
        const TUID expectedId = INLINE_UID (e.firstLong, e.secondLong, 0x5172766E, 0x4F6D626B);
        // The whole ID must equal the one built from the two codes; the next check pins its second
        // half on its own.
        CHECK (std::memcmp (c.cid, expectedId, sizeof (TUID)) == 0);
        CHECK (std::memcmp (c.cid + 8, "QrvnOmbk", 8) == 0);
       #if COM_COMPATIBLE
        // Where the SDK stores UIDs in COM order, the first eight bytes must match this entry's
        // byte table.
        CHECK (std::memcmp (c.cid, e.windowsFirstBytes, 8) == 0);
       #endif
    }

    // The interface was handed out by queryInterface and is released along with the factory.
    if (factory2 != nullptr)
        factory2->release();

    factory->release();
}

//==============================================================================
// A component and controller pair made and connected by hand, as a host that
// does not use the framework would: event bus, program list and units.
void checkRawComponentAndController (const juce::File& moduleFile)
{
    currentGroup = "component and controller";
    using namespace Steinberg;

    juce::DynamicLibrary library;
    // The result is not checked here; a failed open shows up as a null factory function just
    // below.
    library.open (moduleFile.getFullPathName());
    auto getFactory = reinterpret_cast<IPluginFactory* (PLUGIN_API*)()> (library.getFunction ("GetPluginFactory"));

    // Records a failure and stops the group, since nothing below can run without a factory.
    if (getFactory == nullptr)
        return CHECK (false);

    IPluginFactory* factory = getFactory();
    PClassInfo componentInfo {}, controllerInfo {};
    // Class 0 is taken as the component and class 1 as its controller, in the order checkFactory
    // expects.
    CHECK (factory->getClassInfo (0, &componentInfo) == kResultOk);
    CHECK (factory->getClassInfo (1, &controllerInfo) == kResultOk);

    Vst::IComponent* component = nullptr;
    Vst::IEditController* controller = nullptr;
    CHECK (factory->createInstance (componentInfo.cid, Vst::IComponent::iid, reinterpret_cast<void**> (&component)) == kResultOk);
    CHECK (factory->createInstance (controllerInfo.cid, Vst::IEditController::iid, reinterpret_cast<void**> (&controller)) == kResultOk);

    if (component == nullptr || controller == nullptr)
    {
        factory->release();
        return CHECK (false);
    }

    // Initialised with no host context, as a minimal host would do it.
    CHECK (component->initialize (nullptr) == kResultOk);
    CHECK (controller->initialize (nullptr) == kResultOk);

    TUID controllerId {};
    // The component must name class 1 as its controller.
    CHECK (component->getControllerClassId (controllerId) == kResultOk);
    CHECK (std::memcmp (controllerId, controllerInfo.cid, sizeof (TUID)) == 0);

    Vst::IConnectionPoint* componentPoint = nullptr;
    Vst::IConnectionPoint* controllerPoint = nullptr;
    component->queryInterface (Vst::IConnectionPoint::iid, reinterpret_cast<void**> (&componentPoint));
    controller->queryInterface (Vst::IConnectionPoint::iid, reinterpret_cast<void**> (&controllerPoint));
    CHECK (componentPoint != nullptr && controllerPoint != nullptr);

    if (componentPoint != nullptr && controllerPoint != nullptr)
    {
        // Connected in both directions, as a host does so that each side can send messages to the
        // other.
        componentPoint->connect (controllerPoint);
        controllerPoint->connect (componentPoint);
    }

    // buses
    CHECK_EQ (component->getBusCount (Vst::kEvent, Vst::kInput), 1);
    CHECK_EQ (component->getBusCount (Vst::kEvent, Vst::kOutput), 0);
    CHECK_EQ (component->getBusCount (Vst::kAudio, Vst::kOutput), 1);
    CHECK_EQ (component->getBusCount (Vst::kAudio, Vst::kInput), 1);

    // The sidechain is the only bus expected to be inactive by default; the MIDI bus reports 16
    // channels.
    struct ExpectedBus { Vst::MediaType media; Vst::BusDirection direction; const char* name; int32 channels; bool active; };
    const ExpectedBus buses[] {
        { Vst::kAudio, Vst::kOutput, "Output", 2, true },
        { Vst::kAudio, Vst::kInput, "Sidechain", 2, false },
        { Vst::kEvent, Vst::kInput, "MIDI Input", 16, true },
    };

    for (const auto& b : buses)
    {
        Vst::BusInfo info {};
        CHECK (component->getBusInfo (b.media, b.direction, 0, info) == kResultOk);
        CHECK_EQ (fromString128 (info.name), b.name);
        CHECK_EQ (info.busType, (Vst::BusType) Vst::kMain);
        CHECK_EQ (info.channelCount, b.channels);
        CHECK_EQ ((info.flags & Vst::BusInfo::kDefaultActive) != 0, b.active);
    }

    // parameters as the controller lists them
    CHECK_EQ (controller->getParameterCount(), numOwnParameters + 2 + numMidiControllerParameters);

    // The two parameters that follow the plug-in's own 36.
    Vst::ParameterInfo bypass {}, program {};
    CHECK (controller->getParameterInfo (bypassIndex, bypass) == kResultOk);
    CHECK (controller->getParameterInfo (programIndex, program) == kResultOk);
    CHECK_EQ (fromString128 (bypass.title), "Bypass");
    CHECK ((bypass.flags & Vst::ParameterInfo::kIsBypass) != 0);
    CHECK_EQ (bypass.defaultNormalizedValue, 0.0);
    CHECK_EQ (fromString128 (program.title), "Program");
    CHECK ((program.flags & Vst::ParameterInfo::kIsProgramChange) != 0);
    // The SDK's step count is one less than the number of values, so 40 programs give 39; the
    // framework's getNumSteps counts 40 for the same parameter in checkParameters.
    CHECK_EQ (program.stepCount, 39);

    // programs: one list in the root unit
    Vst::IUnitInfo* units = nullptr;
    controller->queryInterface (Vst::IUnitInfo::iid, reinterpret_cast<void**> (&units));
    CHECK (units != nullptr);

    if (units != nullptr)
    {
        // One program list, which the root unit must refer to by its ID.
        CHECK_EQ (units->getProgramListCount(), 1);
        Vst::ProgramListInfo list {};
        CHECK (units->getProgramListInfo (0, list) == kResultOk);
        CHECK_EQ (fromString128 (list.name), "Factory Presets");
        CHECK_EQ (list.programCount, 40);

        Vst::UnitInfo root {};
        CHECK (units->getUnitInfo (0, root) == kResultOk);
        CHECK_EQ (fromString128 (root.name), "Root Unit");
        CHECK_EQ (root.id, (Vst::UnitID) Vst::kRootUnitId);
        CHECK_EQ (root.programListId, list.id);

        Vst::String128 name {};
        // Program 23 by list ID must match entry 23 of programNames.
        CHECK (units->getProgramName (list.id, 23, name) == kResultOk);
        CHECK_EQ (fromString128 (name), utf8 ("Marimbakällare"));
        units->release();
    }

    // Disconnected before terminate, undoing the connect calls in reverse.
    if (componentPoint != nullptr && controllerPoint != nullptr)
    {
        componentPoint->disconnect (controllerPoint);
        controllerPoint->disconnect (componentPoint);
    }

    if (componentPoint != nullptr) componentPoint->release();
    if (controllerPoint != nullptr) controllerPoint->release();

    // Each object is terminated before it is released, and the factory is released last.
    controller->terminate();
    component->terminate();
    controller->release();
    component->release();
    factory->release();
}

//==============================================================================
void checkDescription (const juce::PluginDescription& d)
{
    currentGroup = "description";
    CHECK_EQ (d.pluginFormatName, "VST3");
    CHECK_EQ (d.name, "OMBREK");
    CHECK_EQ (d.manufacturerName, "Quorvane AUDIO");
    CHECK_EQ (d.version, "1.1.0");
    CHECK_EQ (d.category, "Instrument|Drum");
    CHECK (d.isInstrument);
    CHECK_EQ (d.numOutputChannels, 2);
}

// Null for an index outside the list, so callers can use any index without reading past the end.
juce::AudioProcessorParameter* parameterAt (juce::AudioPluginInstance& plugin, int index)
{
    const auto& list = plugin.getParameters();
    return juce::isPositiveAndBelow (index, list.size()) ? list[index] : nullptr;
}

void checkParameters (juce::AudioPluginInstance& plugin)
{
    currentGroup = "parameters";
    const auto& list = plugin.getParameters();
    CHECK_EQ (list.size(), numOwnParameters + 2 + numMidiControllerParameters);

    // Every fixed index used below must exist; a short list has already failed the count check.
    if (list.size() < firstMidiControllerIndex + numMidiControllerParameters)
        return;

    for (int i = 0; i < numOwnParameters; ++i)
    {
        // The hosted type is needed for getParameterID.
        auto* p = dynamic_cast<juce::HostedAudioProcessorParameter*> (list[i]);
        CHECK (p != nullptr);

        if (p == nullptr)
            continue;

        const auto& e = ownParameters[i];
        CHECK_EQ (p->getName (1024), utf8 (e.name));
        CHECK_EQ (p->getParameterID(), hostParameterId (e.id));
        // The text of each default value, as a host shows it before any change.
        CHECK_EQ (p->getText (p->getDefaultValue(), 1024), utf8 (e.defaultText));
        CHECK (p->isAutomatable());
    }

    CHECK_EQ (list[bypassIndex]->getName (1024), "Bypass");
    CHECK_EQ (dynamic_cast<juce::HostedAudioProcessorParameter*> (list[bypassIndex])->getParameterID(),
              numericId (0x62797073)); // 'byps'
    CHECK_EQ (list[bypassIndex]->getDefaultValue(), 0.0f);

    auto* programParameter = list[programIndex];
    CHECK_EQ (programParameter->getName (1024), "Program");
    // Counts values rather than steps, unlike the SDK's stepCount of 39 checked earlier.
    CHECK_EQ (programParameter->getNumSteps(), 40);

    struct Controller { int index; const char* name; };
    // Each index is 38 + 130 × channel + controller: 38 + 130 + 120 = 288 is controller 120 of
    // channel 1, named MIDI CC 1|120.
    const Controller controllers[] {
        { firstMidiControllerIndex, "MIDI CC 0|0" },
        { firstMidiControllerIndex + 123, "MIDI CC 0|123" },
        { firstMidiControllerIndex + 130 + 120, "MIDI CC 1|120" },
        { firstMidiControllerIndex + numMidiControllerParameters - 1, "MIDI CC 15|129" },
    };

    for (const auto& c : controllers)
    {
        CHECK_EQ (list[c.index]->getName (1024), c.name);
        // The controller parameters must not be offered as automation.
        CHECK (! list[c.index]->isAutomatable());
    }

    // value texts for values other than the defaults, as the host asks for them
    struct Text { int index; double value; double minimum; double maximum; const char* text; };
    // Each value is given in the parameter's own units and normalised below: the output level −24
    // in −24 to 6 becomes (−24 + 24) / 30 = 0, and the rate 1 in 0 to 5 becomes 0.2, whose text is
    // 1/16T.
    const Text texts[] {
        { 0, 0.125, 0, 1, "12 %" },          // halves to even
        { 2, 0.5, 0, 1, "STÅL" },
        { 2, 0.0, 0, 1, "TRÄ" },
        { 8, 0.2501, 0, 1, "KERAMIK" },
        { 10, 1.0, 0, 1, "30 ms" },
        { 12, 0.3125, 0, 1, "2 / 8" },
        { 15, 61, 0, 127, "C#3" },
        { 15, 127, 0, 127, "G8" },
        { 16, -24, -24, 6, "-24.0" },
        { 18, 16, 0, 16, "16" },
        { 19, 24, 0, 24, "STEN" },
        { 21, 1.0, 0, 1, "x5.0" },
        { 22, 1.0, 0, 1, "600 Hz" },
        { 26, 0, 0, 1, "Off" },
        { 32, 1, 0, 5, "1/16T" },
    };

    for (const auto& t : texts)
    {
        // Computed in double and narrowed once to float, as getText takes it.
        const auto normalised = static_cast<float> ((t.value - t.minimum) / (t.maximum - t.minimum));
        CHECK_EQ (list[t.index]->getText (normalised, 1024), utf8 (t.text));
    }
}

void checkPrograms (juce::AudioPluginInstance& plugin)
{
    currentGroup = "programs";
    CHECK_EQ (plugin.getNumPrograms(), 40);

    // Bounded by 40 as well, so a plug-in reporting more programs does not read past programNames.
    for (int i = 0; i < juce::jmin (40, plugin.getNumPrograms()); ++i)
        CHECK_EQ (plugin.getProgramName (i), utf8 (programNames[i]));

    // A new instance must start on program 0.
    CHECK_EQ (plugin.getCurrentProgram(), 0);

    // the map point of the first program, not the layout default
    if (auto* mapx = parameterAt (plugin, 0))
        CHECK_EQ (mapx->getText (mapx->getValue(), 1024), "8 %");
}

//==============================================================================
// Audio through the wrapper.
using BlockFiller = std::function<void (int block, juce::MidiBuffer&, juce::AudioBuffer<float>&)>;

// Also used when main creates the instance.
constexpr double sampleRate = 48000.0;
constexpr int blockSize = 512;

// Runs `blocks` blocks from a fresh start; returns the energy of every block.
std::vector<double> play (juce::AudioPluginInstance& plugin, int blocks, const BlockFiller& fill)
{
    // Each run begins from a release and a fresh prepare, which the exact comparisons between runs
    // in checkSound rely on to get the same output for the same input.
    plugin.releaseResources();
    plugin.prepareToPlay (sampleRate, blockSize);

    // Wide enough for whichever side has more channels, since processBlock uses one buffer for
    // input and output.
    const int channels = juce::jmax (plugin.getTotalNumInputChannels(), plugin.getTotalNumOutputChannels());
    juce::AudioBuffer<float> buffer (channels, blockSize);
    std::vector<double> energy;

    for (int b = 0; b < blocks; ++b)
    {
        // Cleared every block, so the sidechain is silent unless the filler writes into it.
        buffer.clear();
        juce::MidiBuffer midi;
        fill (b, midi, buffer);
        plugin.processBlock (buffer, midi);

        // Sum of squares over the output channels only, so a sidechain signal left in extra
        // channels does not count.
        double sum = 0.0;

        for (int ch = 0; ch < plugin.getTotalNumOutputChannels(); ++ch)
            for (int i = 0; i < blockSize; ++i)
                sum += (double) buffer.getSample (ch, i) * (double) buffer.getSample (ch, i);

        energy.push_back (sum);
    }

    return energy;
}

// Blocks from `from` up to but not including `to`, clipped to the vector's length: sum (e, 4, 14)
// adds blocks 4 to 13.
double sum (const std::vector<double>& energy, int from, int to)
{
    double total = 0.0;

    for (int b = from; b < juce::jmin (to, (int) energy.size()); ++b)
        total += energy[(size_t) b];

    return total;
}

// One note at the start; `cut` adds whatever should silence it in block 3.
constexpr int cutBlock = 3;
constexpr int totalBlocks = 14;

// Middle C at full velocity on channel 1 in block 0; the cut, when given, runs only in block 3.
BlockFiller noteThen (std::function<void (juce::MidiBuffer&, juce::AudioBuffer<float>&)> cut)
{
    return [cut] (int block, juce::MidiBuffer& midi, juce::AudioBuffer<float>& buffer) {
        if (block == 0)
            midi.addEvent (juce::MidiMessage::noteOn (1, 60, (juce::uint8) 127), 0);

        if (block == cutBlock && cut != nullptr)
            cut (midi, buffer);
    };
}

// Wrapped in a gesture, as host automation would send it; an index with no parameter does nothing.
void setHostParameter (juce::AudioPluginInstance& plugin, int index, float normalised)
{
    if (auto* p = parameterAt (plugin, index))
    {
        p->beginChangeGesture();
        p->setValueNotifyingHost (normalised);
        p->endChangeGesture();
    }
}

void checkSound (juce::AudioPluginInstance& plugin)
{
    currentGroup = "sound";

    // a long decay so that the knock still rings when it is cut
    setHostParameter (plugin, 11, 1.0f);

    // With no MIDI at all, the output must be exactly zero.
    const auto silence = play (plugin, totalBlocks, [] (int, juce::MidiBuffer&, juce::AudioBuffer<float>&) {});
    CHECK_EQ (sum (silence, 0, totalBlocks), 0.0);

    // The uncut reference: it must sound before block 3 and still ring after it.
    const auto ringing = play (plugin, totalBlocks, noteThen (nullptr));
    const double ringingAfterCut = sum (ringing, cutBlock + 1, totalBlocks);
    CHECK (sum (ringing, 0, cutBlock) > 1.0e-3);
    CHECK (ringingAfterCut > 1.0e-3);

    struct Cut { const char* what; std::function<void (juce::MidiBuffer&, juce::AudioBuffer<float>&)> cut; };
    // Note 36 is the default kick note, since these texts name 60 as C3 and 36 is two octaves
    // lower. The last cut is on channel 2 while the note plays on channel 1.
    const Cut cuts[] {
        { "the kick note", [] (juce::MidiBuffer& midi, juce::AudioBuffer<float>&) {
              midi.addEvent (juce::MidiMessage::noteOn (1, 36, (juce::uint8) 100), 0); } },
        { "controller 123 as a MIDI message", [] (juce::MidiBuffer& midi, juce::AudioBuffer<float>&) {
              midi.addEvent (juce::MidiMessage::controllerEvent (1, 123, 0), 0); } },
        { "controller 120 on channel 2", [] (juce::MidiBuffer& midi, juce::AudioBuffer<float>&) {
              midi.addEvent (juce::MidiMessage::controllerEvent (2, 120, 0), 0); } },
    };

    for (const auto& c : cuts)
    {
        const auto cut = play (plugin, totalBlocks, noteThen (c.cut));
        const double after = sum (cut, cutBlock + 1, totalBlocks);
        // Exact equality: a cut may change nothing before block 3.
        check (sum (cut, 0, cutBlock) == sum (ringing, 0, cutBlock), juce::String (c.what) + ": same sound before the cut", __LINE__);
        // After the cut, at most one percent of the uncut energy may remain.
        check (after < ringingAfterCut * 0.01, juce::String (c.what) + " silences the knock (" + juce::String (after) + " vs "
                                                   + juce::String (ringingAfterCut) + ")", __LINE__);
    }

    // controller 123 through the wrapper's MIDI-controller parameter of channel 1
    {
        auto* controller = parameterAt (plugin, firstMidiControllerIndex + 123);
        CHECK (controller != nullptr);

        const auto cut = play (plugin, totalBlocks, [&plugin] (int block, juce::MidiBuffer& midi, juce::AudioBuffer<float>&) {
            if (block == 0)
                midi.addEvent (juce::MidiMessage::noteOn (1, 60, (juce::uint8) 127), 0);

            // Set from inside the filler, so the change lands just before block 3 is processed.
            if (block == cutBlock)
                setHostParameter (plugin, firstMidiControllerIndex + 123, 1.0f);
        });

        const double after = sum (cut, cutBlock + 1, totalBlocks);
        check (after < ringingAfterCut * 0.01, "MIDI CC 0|123 parameter silences the knock (" + juce::String (after) + ")", __LINE__);
        // Set back to 0 so that later runs do not start with it at 1.
        setHostParameter (plugin, firstMidiControllerIndex + 123, 0.0f);
    }

    // a note-off does not cut the knock
    {
        const auto withNoteOff = play (plugin, totalBlocks, noteThen ([] (juce::MidiBuffer& midi, juce::AudioBuffer<float>&) {
            midi.addEvent (juce::MidiMessage::noteOff (1, 60), 0);
        }));
        // Exact equality with the uncut run: the note-off must not change the tail at all.
        CHECK_EQ (sum (withNoteOff, cutBlock + 1, totalBlocks), ringingAfterCut);
    }
}

//==============================================================================
bool containsBytes (const juce::MemoryBlock& block, const char* text)
{
    const auto* begin = static_cast<const char*> (block.getData());
    const auto* end = begin + block.getSize();
    // A plain byte search, so the text can sit anywhere in binary data.
    return std::search (begin, end, text, text + std::strlen (text)) != end;
}

std::unique_ptr<juce::XmlElement> componentStateXml (const juce::MemoryBlock& hostState, juce::MemoryBlock& componentState)
{
    // The host-level state is read as XML whose IComponent child holds the component state in
    // base64.
    auto head = juce::AudioProcessor::getXmlFromBinary (hostState.getData(), (int) hostState.getSize());

    if (head == nullptr)
        return {};

    auto* component = head->getChildByName ("IComponent");

    // Any missing piece gives null; componentState keeps whatever decoding produced.
    if (component == nullptr || ! componentState.fromBase64Encoding (component->getAllSubText()))
        return {};

    // The component state uses the same binary XML framing the fuzz state target checks.
    return juce::AudioProcessor::getXmlFromBinary (componentState.getData(), (int) componentState.getSize());
}

void checkState (juce::AudioPluginInstance& plugin)
{
    currentGroup = "state";
    auto* mapx = parameterAt (plugin, 0);
    auto* seed = parameterAt (plugin, 13);

    if (mapx == nullptr || seed == nullptr)
        return CHECK (false);

    // Processes one short block, then runs the message loop for 50 ms so that anything waiting on
    // the message thread is handled before the next check.
    auto pump = [&plugin] {
        juce::AudioBuffer<float> buffer (juce::jmax (plugin.getTotalNumInputChannels(), plugin.getTotalNumOutputChannels()), 64);
        juce::MidiBuffer midi;
        plugin.processBlock (buffer, midi);
        juce::MessageManager::getInstance()->runDispatchLoopUntil (50);
    };

    plugin.prepareToPlay (sampleRate, blockSize);
    plugin.setCurrentProgram (5);
    pump();
    CHECK_EQ (plugin.getCurrentProgram(), 5);

    setHostParameter (plugin, 0, 0.77f);
    // Normalised for a 0 to 9999 range, so the saved value should read 1234.
    setHostParameter (plugin, 13, 1234.0f / 9999.0f);
    pump();

    juce::MemoryBlock saved;
    plugin.getStateInformation (saved);
    CHECK (saved.getSize() > 0);

    juce::MemoryBlock componentState;
    auto xml = componentStateXml (saved, componentState);
    // It must start with the framework's binary XML header and hold more than that header.
    CHECK (componentState.getSize() > 9 && std::memcmp (componentState.getData(), "VC2!", 4) == 0);
    CHECK (containsBytes (componentState, "JUCEPrivateData"));
    CHECK (xml != nullptr);

    if (xml != nullptr)
    {
        CHECK (xml->hasTagName ("OMBREK"));
        CHECK_EQ (xml->getIntAttribute ("program", -1), 5);
        // One child element for each of the plug-in's own parameters.
        CHECK_EQ (xml->getNumChildElements(), numOwnParameters);

        // the host's own change, and a value that only program 5 sets
        const std::pair<const char*, float> values[] { { "seed", 1234.0f }, { "dust", 0.3f }, { "hammer", 0.25f } };

        for (const auto& [id, value] : values)
        {
            auto* param = xml->getChildByAttribute ("id", id);
            // Compared exactly after narrowing to float, as each value is stored.
            check (param != nullptr && (float) param->getDoubleAttribute ("value") == value, juce::String ("saved ") + id, __LINE__);
        }
    }

    // move away, then restore
    plugin.setCurrentProgram (9);
    pump();
    setHostParameter (plugin, 0, 0.1f);
    pump();
    // 0.1 reads as 10 %.
    CHECK_EQ (mapx->getText (mapx->getValue(), 1024), "10 %");

    plugin.setStateInformation (saved.getData(), (int) saved.getSize());
    pump();
    // The saved 0.77 comes back as 77 %, the seed as 1234 and the program as 5.
    CHECK_EQ (mapx->getText (mapx->getValue(), 1024), "77 %");
    CHECK_EQ (seed->getText (seed->getValue(), 1024), "1234");
    CHECK_EQ (plugin.getCurrentProgram(), 5);

    juce::MemoryBlock again;
    plugin.getStateInformation (again);
    juce::MemoryBlock componentAgain;
    componentStateXml (again, componentAgain);
    // Saving again must give the same component bytes as the first save.
    CHECK (componentAgain == componentState);

    plugin.releaseResources();
}

//==============================================================================
juce::AudioProcessor::BusesLayout layoutOf (const juce::AudioChannelSet& output, const juce::AudioChannelSet& sidechain)
{
    juce::AudioProcessor::BusesLayout layout;
    layout.outputBuses.add (output);
    layout.inputBuses.add (sidechain);
    return layout;
}

void checkBuses (juce::AudioPluginInstance& plugin)
{
    currentGroup = "buses";
    CHECK_EQ (plugin.getBusCount (false), 1);
    CHECK_EQ (plugin.getBusCount (true), 1);

    if (plugin.getBusCount (false) != 1 || plugin.getBusCount (true) != 1)
        return;

    CHECK_EQ (plugin.getBus (false, 0)->getName(), "Output");
    CHECK (plugin.getBus (false, 0)->getCurrentLayout() == juce::AudioChannelSet::stereo());
    CHECK_EQ (plugin.getBus (true, 0)->getName(), "Sidechain");
    // The sidechain starts disabled, matching the raw bus check above.
    CHECK (! plugin.getBus (true, 0)->isEnabled());
    CHECK (plugin.acceptsMidi());
    CHECK (! plugin.producesMidi());

    // Released before any layout change below.
    plugin.releaseResources();

    using Set = juce::AudioChannelSet;
    // A surround output and a quadraphonic sidechain are refused; a mono sidechain is accepted.
    CHECK (! plugin.checkBusesLayoutSupported (layoutOf (Set::create5point1(), Set::disabled())));
    CHECK (! plugin.checkBusesLayoutSupported (layoutOf (Set::stereo(), Set::quadraphonic())));
    CHECK (plugin.checkBusesLayoutSupported (layoutOf (Set::stereo(), Set::mono())));

    // mono output: the knock comes out of the one channel
    CHECK (plugin.setBusesLayout (layoutOf (Set::mono(), Set::disabled())));
    CHECK_EQ (plugin.getTotalNumOutputChannels(), 1);
    // With one output channel the note must still produce energy.
    CHECK (sum (play (plugin, totalBlocks, noteThen (nullptr)), 0, totalBlocks) > 1.0e-3);

    // the sidechain enabled: silence in it changes nothing, a loud burst in it cuts the knock
    plugin.releaseResources();
    CHECK (plugin.setBusesLayout (layoutOf (Set::stereo(), Set::stereo())));
    CHECK (plugin.getBus (true, 0)->isEnabled());
    CHECK_EQ (plugin.getTotalNumInputChannels(), 2);

    // The enabled sidechain is silent here because play clears the buffer every block; this run is
    // the reference for the burst.
    const auto quiet = play (plugin, totalBlocks, noteThen (nullptr));
    const double quietAfter = sum (quiet, cutBlock + 1, totalBlocks);
    CHECK (quietAfter > 1.0e-3);

    // In block 3 every channel gets a square wave of ±0.9 that flips every 8 samples: samples 0 to
    // 7 are 0.9 and 8 to 15 are −0.9.
    const auto burst = play (plugin, totalBlocks, [] (int block, juce::MidiBuffer& midi, juce::AudioBuffer<float>& buffer) {
        if (block == 0)
            midi.addEvent (juce::MidiMessage::noteOn (1, 60, (juce::uint8) 127), 0);

        if (block == cutBlock)
            for (int ch = 0; ch < buffer.getNumChannels(); ++ch)
                for (int i = 0; i < buffer.getNumSamples(); ++i)
                    buffer.setSample (ch, i, ((i / 8) % 2) == 0 ? 0.9f : -0.9f);
    });
    const double burstAfter = sum (burst, cutBlock + 1, totalBlocks);
    check (burstAfter < quietAfter * 0.01, "a sidechain burst cuts the knock (" + juce::String (burstAfter) + " vs "
                                               + juce::String (quietAfter) + ")", __LINE__);

    plugin.releaseResources();
    // A mono sidechain is also accepted and the note still sounds.
    CHECK (plugin.setBusesLayout (layoutOf (Set::stereo(), Set::mono())));
    CHECK_EQ (plugin.getTotalNumInputChannels(), 1);
    CHECK (sum (play (plugin, totalBlocks, noteThen (nullptr)), 0, totalBlocks) > 1.0e-3);

    plugin.releaseResources();
    // Back to the default layout so that checkState runs on stereo with no sidechain.
    CHECK (plugin.setBusesLayout (layoutOf (Set::stereo(), Set::disabled())));
}
} // namespace

//==============================================================================
int main (int argc, char* argv[])
{
    if (argc < 2)
    {
        std::cout << "usage: host_test <OMBREK.vst3>" << std::endl;
        return 2;
    }

    // Lives for the whole run; the plug-in format and instance need the framework running.
    juce::ScopedJuceInitialiser_GUI framework;
    // A relative argument is resolved against the working directory.
    const auto paths = resolvePaths (juce::File::getCurrentWorkingDirectory().getChildFile (juce::String::fromUTF8 (argv[1])));
    std::cout << "plug-in: " << paths.plugin.getFullPathName() << std::endl;

    juce::VST3PluginFormat format;
    juce::OwnedArray<juce::PluginDescription> descriptions;
    format.findAllTypesForFile (descriptions, paths.plugin.getFullPathName());

    currentGroup = "scan";
    // The bundle must describe exactly one plug-in.
    CHECK_EQ (descriptions.size(), 1);

    if (! descriptions.isEmpty())
    {
        checkDescription (*descriptions[0]);

        juce::String error;
        // Created at the same rate and block size that play uses.
        auto plugin = format.createInstanceFromDescription (*descriptions[0], sampleRate, blockSize, error);
        currentGroup = "instance";
        check (plugin != nullptr, "instance created: " + error, __LINE__);

        if (plugin != nullptr)
        {
            CHECK_EQ (plugin->getName(), "OMBREK");

            // The raw checks run while the instance keeps the module loaded; checkBuses leaves the
            // default layout in place for checkState, which runs last.
            checkFactory (paths.module);
            checkRawComponentAndController (paths.module);
            checkParameters (*plugin);
            checkPrograms (*plugin);
            checkSound (*plugin);
            checkBuses (*plugin);
            checkState (*plugin);

            plugin->releaseResources();
            plugin.reset();
        }
    }

    std::cout << passed << " passed, " << failed << " failed" << std::endl;
    // 1 when any check failed.
    return failed == 0 ? 0 : 1;
}
