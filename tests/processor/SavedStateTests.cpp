// Saved state: the block the host stores in its project, what a restore puts
// back, and blocks that must be refused without a trace.

#include "FactoryPrograms.h"
#include "OmbrekProcessor.h"
#include "ProcessorTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace
{
// Returns a fresh block so that each save starts empty; the tests compare these blocks byte for
// byte.
juce::MemoryBlock save (OmbrekProcessor& processor)
{
    juce::MemoryBlock block;
    processor.getStateInformation (block);
    return block;
}

void restore (OmbrekProcessor& processor, const juce::MemoryBlock& block)
{
    processor.setStateInformation (block.getData(), static_cast<int> (block.getSize()));
}

// Reads bytes 4 to 7 as an unsigned little-endian 32-bit length, right after the 4-byte tag. For
// example, bytes 0x10 0x01 0x00 0x00 give 0x110, which is 272.
juce::uint32 lengthField (const juce::MemoryBlock& block)
{
    const auto* bytes = static_cast<const juce::uint8*> (block.getData());
    // The top byte is widened to uint32 before the shift by 24. As a promoted int, a value of 0x80
    // or more would reach the sign bit; the lower three bytes fit in an int.
    return bytes[4] | (bytes[5] << 8) | (bytes[6] << 16) | (static_cast<juce::uint32> (bytes[7]) << 24);
}

// The XML text of a block, read by the layout rather than by the framework.
std::string xmlTextOf (const juce::MemoryBlock& block)
{
    // Skips the 4-byte tag and the 4-byte length, then takes exactly as many bytes as the length
    // field names, so the trailing zero byte is left out. The block must hold at least 8 plus that
    // many bytes, as one from save does.
    return std::string (static_cast<const char*> (block.getData()) + 8, lengthField (block));
}

std::unique_ptr<juce::XmlElement> xmlOf (const juce::MemoryBlock& block)
{
    // c_str ends the text at its first zero byte. parseXML gives nullptr for text it cannot parse,
    // which the tests check before using the result.
    return juce::parseXML (juce::String::fromUTF8 (xmlTextOf (block).c_str()));
}

// Goes through the framework's own writer, so an edited tree gets the same tag, length and
// trailing zero as a real save.
juce::MemoryBlock blockOf (const juce::XmlElement& xml)
{
    juce::MemoryBlock block;
    juce::AudioProcessor::copyXmlToBinary (xml, block);
    return block;
}

// Builds the block layout by hand, so that any text, malformed XML included, can be wrapped with a
// length field that agrees with it. For example, "abc" becomes 'VC2!', then 03 00 00 00, then a b
// c, then 00: twelve bytes in all.
juce::MemoryBlock blockOfText (const std::string& xmlText)
{
    juce::MemoryBlock block ("VC2!", 4);
    const auto length = static_cast<juce::uint32> (xmlText.size());
    // Splits the length into its low-to-high bytes, matching what lengthField reads back.
    const juce::uint8 lengthBytes[4] = { static_cast<juce::uint8> (length), static_cast<juce::uint8> (length >> 8),
                                         static_cast<juce::uint8> (length >> 16), static_cast<juce::uint8> (length >> 24) };
    block.append (lengthBytes, 4);
    block.append (xmlText.data(), xmlText.size());
    // Appends one zero byte that the length does not count; this is why a saved block is 9 bytes
    // longer than its length field.
    block.append ("", 1);
    return block;
}

// Keeps the attributes in document order, so the tests can check that the locks come before
// "program".
std::vector<std::string> attributeNames (const juce::XmlElement& xml)
{
    std::vector<std::string> names;

    for (int a = 0; a < xml.getNumAttributes(); ++a)
        names.push_back (xml.getAttributeName (a).toStdString());

    return names;
}

// Maps each child's id to its plain value. A repeated id keeps the last value, and a child that is
// not a PARAM fails the expectation but is still recorded.
std::map<std::string, float> paramValues (const juce::XmlElement& xml)
{
    std::map<std::string, float> values;

    for (auto* child : xml.getChildIterator())
    {
        EXPECT_TRUE (child->hasTagName ("PARAM"));
        values[child->getStringAttribute ("id").toStdString()] = static_cast<float> (child->getDoubleAttribute ("value"));
    }

    return values;
}

// Collects only the parameters that carry an ID; any other parameter object is skipped.
std::vector<juce::String> parameterIds (OmbrekProcessor& processor)
{
    std::vector<juce::String> ids;

    for (auto* parameter : processor.getParameters())
        if (auto* withId = dynamic_cast<juce::AudioProcessorParameterWithID*> (parameter))
            ids.push_back (withId->paramID);

    return ids;
}

// Moves every parameter to a value of its own, away from programs and defaults.
void scatterParameters (OmbrekProcessor& processor, float phase)
{
    // k is incremented before use, so with phase 0.11 the first three parameters get 0.48, 0.85
    // and fmod(1.22, 1) = 0.22. The values are normalised and set through the host-notifying path.
    int k = 0;

    for (auto* parameter : processor.getParameters())
        parameter->setValueNotifyingHost (std::fmod (phase + 0.37f * static_cast<float> (++k), 1.0f));
}

// Stands in for a host listener, counting value-change notifications and gesture starts;
// whole-processor change notices are ignored.
struct ChangeCounter final : juce::AudioProcessorListener
{
    int changes = 0, gestures = 0;

    void audioProcessorParameterChanged (juce::AudioProcessor*, int, float) override { ++changes; }
    void audioProcessorParameterChangeGestureBegin (juce::AudioProcessor*, int) override { ++gestures; }
    void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override {}
};

// Names of the lock properties kept on the live state tree next to the parameters.
const juce::Identifier lock0 { "lock0" }, lock1 { "lock1" }, lock2 { "lock2" };
} // namespace

TEST (SavedState, NewProcessorSavesProgramZeroAndLayoutDefaults)
{
    OmbrekProcessor processor;
    const auto xml = xmlOf (save (processor));
    // Stops the test if the saved text did not parse.
    ASSERT_NE (xml, nullptr);

    EXPECT_TRUE (xml->hasTagName ("OMBREK"));
    EXPECT_EQ (attributeNames (*xml), (std::vector<std::string> { "program" }));
    EXPECT_EQ (xml->getStringAttribute ("program"), "0");

    const auto values = paramValues (*xml);
    // The expected count of 36 is checked both as XML children and as distinct ids, so a duplicate
    // id would show up as a mismatch.
    EXPECT_EQ (xml->getNumChildElements(), 36);
    ASSERT_EQ (values.size(), 36u);

    const auto& program = factoryPrograms[0];

    for (const auto& id : parameterIds (processor))
    {
        ASSERT_EQ (values.count (id.toStdString()), 1u) << id;
        auto* parameter = processor.parameters.getParameter (id);
        // The default is stored normalised, but the saved values are plain, so it is converted
        // before comparing. Ids listed in programParameterIds are then overridden by program 0's
        // values.
        float expected = parameter->convertFrom0to1 (parameter->getDefaultValue());

        for (size_t v = 0; v < programParameterIds.size(); ++v)
            if (id == programParameterIds[v])
                expected = program.values[v];

        EXPECT_EQ (values.at (id.toStdString()), expected) << id;
    }
}

TEST (SavedState, BlockLayoutIsTheFrameworksXmlBlock)
{
    OmbrekProcessor processor;
    // Sets a lock so the block also carries an attribute besides the program.
    processor.parameters.state.setProperty (lock2, true, nullptr);
    const auto block = save (processor);
    // A valid block needs at least 8 header bytes plus the zero byte, so 9 bytes is the bare
    // minimum.
    ASSERT_GT (block.getSize(), 9u);

    const auto* bytes = static_cast<const char*> (block.getData());
    EXPECT_EQ (std::string (bytes, 4), "VC2!");
    // Nine bytes are tag, length and the trailing zero; everything else is the XML text.
    EXPECT_EQ (lengthField (block), block.getSize() - 9);
    EXPECT_EQ (bytes[block.getSize() - 1], '\0');

    const auto text = xmlTextOf (block);
    // rfind with position 0 only matches at the very start, so this checks that the text begins
    // with the XML declaration.
    EXPECT_EQ (text.rfind ("<?xml", 0), 0u);
    EXPECT_EQ (text.find_first_of (std::string ("\r\n\0", 3)), std::string::npos); // one line, no zero byte

    // Replacing a block's contents, not appending to them.
    juce::MemoryBlock used ("leftover bytes from before", 26);
    processor.getStateInformation (used);
    EXPECT_EQ (used, block);
}

TEST (SavedState, SavesAreByteIdenticalWhileNothingChanges)
{
    OmbrekProcessor processor;
    setParameter (processor, "mapx", 0.71f);
    // Gives the state a lock and a moved knob, so the comparison covers more than defaults.
    processor.parameters.state.setProperty (lock1, true, nullptr);
    const auto first = save (processor);

    EXPECT_EQ (save (processor), first);

    // Playing audio changes no saved value.
    processor.setRateAndBufferSizeDetails (48000.0, 256);
    // The processor is prepared and run with a note, so any state that playback touches would show
    // up in the next save.
    processor.prepareToPlay (48000.0, 256);
    juce::AudioBuffer<float> buffer (2, 256);
    juce::MidiBuffer midi;
    midi.addEvent (juce::MidiMessage::noteOn (1, 60, 0.8f), 10);

    for (int b = 0; b < 20; ++b)
        processor.processBlock (buffer, midi);

    EXPECT_EQ (save (processor), first);

    // Restoring a block and saving again gives the same block back.
    restore (processor, first);
    EXPECT_EQ (save (processor), first);

    // A separate instance restored from the same block must save it back unchanged; this rules out
    // leftover state in the first processor.
    OmbrekProcessor other;
    restore (other, first);
    EXPECT_EQ (save (other), first);

    // Two new instances save the same state.
    OmbrekProcessor a, b;
    EXPECT_EQ (save (a), save (b));
}

TEST (SavedState, LocksStandBeforeTheProgramAndStayOnTheLiveTree)
{
    OmbrekProcessor processor;
    auto& live = processor.parameters.state;

    live.setProperty (lock0, true, nullptr);
    auto xml = xmlOf (save (processor));
    // The lock comes first and "program" last, even though only the lock is on the live tree.
    EXPECT_EQ (attributeNames (*xml), (std::vector<std::string> { "lock0", "program" }));
    EXPECT_EQ (xml->getStringAttribute ("lock0"), "1");

    // A lock set to false is still saved, as "0", rather than dropped.
    live.setProperty (lock0, false, nullptr);
    live.setProperty (lock2, true, nullptr);
    xml = xmlOf (save (processor));
    EXPECT_EQ (attributeNames (*xml), (std::vector<std::string> { "lock0", "lock2", "program" }));
    EXPECT_EQ (xml->getStringAttribute ("lock0"), "0");
    EXPECT_EQ (xml->getStringAttribute ("lock2"), "1");

    // Saving adds the program to its copy only.
    EXPECT_FALSE (live.hasProperty ("program"));
    // Only lock0 and lock2 are on the live tree; the program attribute never lands there.
    EXPECT_EQ (live.getNumProperties(), 2);
}

TEST (SavedState, ProgramAndLaterKnobChangesAreBothSaved)
{
    OmbrekProcessor processor;
    processor.setCurrentProgram (5);
    // The program is set first and the knobs moved after it, so the save must hold both the index
    // and the edits.
    setParameter (processor, "mapx", 0.77f);
    setParameter (processor, "seqnote", 72.0f);

    const auto xml = xmlOf (save (processor));
    EXPECT_EQ (xml->getStringAttribute ("program"), "5");

    const auto values = paramValues (*xml);
    EXPECT_EQ (values.at ("mapx"), 0.77f);
    EXPECT_EQ (values.at ("seqnote"), 72.0f);
    EXPECT_EQ (values.at ("seed"), 2239.0f); // still program 5's
}

TEST (SavedState, RoundTripRestoresAllValuesLocksAndProgram)
{
    OmbrekProcessor source;
    // The program is chosen first and every parameter is then scattered, so the restored values
    // cannot come from the program itself.
    source.setCurrentProgram (17);
    scatterParameters (source, 0.11f);
    source.parameters.state.setProperty (lock0, true, nullptr);
    source.parameters.state.setProperty (lock1, false, nullptr);
    source.parameters.state.setProperty (lock2, true, nullptr);
    const auto block = save (source);

    OmbrekProcessor target;
    target.setCurrentProgram (3);
    scatterParameters (target, 0.58f);

    // The listener is attached only for the restore. No gesture may start during it; value-change
    // notices are not checked here.
    ChangeCounter host;
    target.addListener (&host);
    restore (target, block);
    target.removeListener (&host);

    int differing = 0;

    for (const auto& id : parameterIds (source))
    {
        EXPECT_EQ (rawValue (target, id), rawValue (source, id)) << id;
        differing += rawValue (source, id) != factoryPrograms[17].values[0] ? 1 : 0;
    }

    EXPECT_GT (differing, 30);
    // The values the user left win over program 17's: the program is not applied again.
    EXPECT_NE (rawValue (target, "mapx"), factoryPrograms[17].values[0]);
    // The program index comes back without its values being applied again.
    EXPECT_EQ (target.getCurrentProgram(), 17);
    EXPECT_EQ (host.gestures, 0);

    const auto& live = target.parameters.state;
    EXPECT_TRUE (static_cast<bool> (live.getProperty (lock0)));
    EXPECT_TRUE (live.hasProperty (lock1));
    EXPECT_FALSE (static_cast<bool> (live.getProperty (lock1)));
    EXPECT_TRUE (static_cast<bool> (live.getProperty (lock2)));

    // A restored processor must save the very same bytes it was restored from.
    EXPECT_EQ (save (target), block);
}

TEST (SavedState, RestoredLocksAreTheBlocksOwn)
{
    OmbrekProcessor source;
    const auto withoutLocks = save (source);

    OmbrekProcessor target;
    target.parameters.state.setProperty (lock1, true, nullptr);
    // The block carries no locks at all, so restoring it must clear the lock set on the target
    // beforehand.
    restore (target, withoutLocks);
    // The default of false covers both a removed property and one set to false.
    EXPECT_FALSE (static_cast<bool> (target.parameters.state.getProperty (lock1, false)));
}

TEST (SavedState, ProgramIndexComesBackOnlyWhenItIsOne)
{
    OmbrekProcessor source;
    setParameter (source, "mapx", 0.66f);
    const auto xml = xmlOf (save (source));

    struct Case
    {
        const char* text; // nullptr: no "program" attribute
        int expected;     // the target's program stays 9 unless the text names one
    };

    // Only a whole decimal number from 0 to 39 is taken, with surrounding spaces allowed (" 7 "
    // gives 7). Numbers out of range, signs, fractions, exponents, empty text and a missing
    // attribute all leave program 9 in place.
    const Case cases[] = {
        { "39", 39 }, { "0", 0 }, { "12", 12 }, { "40", 9 }, { "-1", 9 }, { "100", 9 }, { "abc", 9 },
        { "", 9 },    { "5.5", 9 }, { "1e1", 9 }, { " 7 ", 7 }, { nullptr, 9 },
    };

    for (const auto& c : cases)
    {
        // Edits a copy, so each case starts from the same saved tree.
        auto edited = std::make_unique<juce::XmlElement> (*xml);

        if (c.text == nullptr)
            edited->removeAttribute ("program");
        else
            edited->setAttribute ("program", c.text);

        OmbrekProcessor target;
        target.setCurrentProgram (9);
        restore (target, blockOf (*edited));

        EXPECT_EQ (target.getCurrentProgram(), c.expected) << (c.text != nullptr ? c.text : "(none)");
        // The parameter values are restored whatever the program text says.
        EXPECT_EQ (rawValue (target, "mapx"), 0.66f) << (c.text != nullptr ? c.text : "(none)");
    }
}

TEST (SavedState, ValuesThatAreNotNumbersFallBackToTheDefault)
{
    OmbrekProcessor source;
    setParameter (source, "seqskew", 0.9f);
    const auto xml = xmlOf (save (source));

    // Long exponents would overflow the framework's number reader; "1e999" is
    // plain but not finite; the others are not plain decimals at all.
    for (const char* bad : { "nan", "NaN", "inf", "-inf", "abc", "", "1e9998569480", "0.5e-99999999999", "1e999",
                             "1.2.3", "--1", "1e", ".", "0x10", "1 2" })
    {
        auto edited = std::make_unique<juce::XmlElement> (*xml);

        // Both a continuous parameter and an integer-like one get the bad text, so each kind has
        // its fallback checked.
        for (auto* child : edited->getChildIterator())
            if (child->getStringAttribute ("id") == "mapx" || child->getStringAttribute ("id") == "seed")
                child->setAttribute ("value", bad);

        OmbrekProcessor target;
        restore (target, blockOf (*edited));

        // 0.32 and 4471 are the default values this test expects when a value cannot be read.
        EXPECT_EQ (rawValue (target, "mapx"), 0.32f) << bad;
        EXPECT_EQ (rawValue (target, "seed"), 4471.0f) << bad;
        // A bad value affects only its own parameter; the other saved values are still restored.
        EXPECT_EQ (rawValue (target, "seqskew"), 0.9f) << bad; // the rest comes back
    }
}

TEST (SavedState, PlainNumbersInAnyDecimalFormAreRead)
{
    OmbrekProcessor source;
    const auto xml = xmlOf (save (source));

    const struct
    {
        const char* text;
        float mapx;
    } cases[] { { "0.75", 0.75f }, { "+0.25", 0.25f }, { ".5", 0.5f }, { "5e-1", 0.5f }, { "0.00625E+0002", 0.625f },
                { "1e+0000000000000000000", 1.0f }, { " 0.125 ", 0.125f } };

    for (const auto& c : cases)
    {
        auto edited = std::make_unique<juce::XmlElement> (*xml);

        for (auto* child : edited->getChildIterator())
            if (child->getStringAttribute ("id") == "mapx")
                child->setAttribute ("value", c.text);

        OmbrekProcessor target;
        restore (target, blockOf (*edited));
        // EXPECT_FLOAT_EQ allows the last-bit rounding of parsing. "0.00625E+0002" is 0.00625
        // times 100, which is 0.625.
        EXPECT_FLOAT_EQ (rawValue (target, "mapx"), c.mapx) << c.text;
    }
}

TEST (SavedState, BlocksWithoutOurStateLeaveEverythingAsItWas)
{
    // A state to be restored wrongly: every value and the program differ.
    OmbrekProcessor other;
    // Program 22, scattered values and a lock make a block whose restore would change everything,
    // so any wrongful acceptance shows up.
    other.setCurrentProgram (22);
    scatterParameters (other, 0.83f);
    other.parameters.state.setProperty (lock0, true, nullptr);
    const auto valid = save (other);
    const auto validXml = xmlTextOf (valid);

    std::vector<std::pair<std::string, juce::MemoryBlock>> blocks;

    // A default-constructed block has size zero.
    blocks.push_back ({ "empty", {} });
    blocks.push_back ({ "tag only", juce::MemoryBlock ("VC2!", 4) });
    // Keeps the real tag and length but drops all of the text.
    blocks.push_back ({ "tag and length only", juce::MemoryBlock (valid.getData(), 8) });

    {
        auto wrongTag = valid;
        std::memcpy (wrongTag.getData(), "VC1!", 4);
        blocks.push_back ({ "wrong tag", wrongTag });

        auto lowerTag = valid;
        std::memcpy (lowerTag.getData(), "vc2!", 4);
        blocks.push_back ({ "tag in lower case", lowerTag });

        auto zeroLength = valid;
        std::memset (static_cast<char*> (zeroLength.getData()) + 4, 0, 4);
        blocks.push_back ({ "length 0", zeroLength });

        auto longLength = valid;
        static_cast<juce::uint8*> (longLength.getData())[5] += 1; // 256 bytes more than there are
        blocks.push_back ({ "length past the end", longLength });

        auto hugeLength = valid;
        std::memset (static_cast<char*> (hugeLength.getData()) + 4, 0xff, 4);
        blocks.push_back ({ "length 0xffffffff", hugeLength });
    }

    // Cut short anywhere before the end of the XML.
    for (size_t size = 1; size + 1 < valid.getSize(); size += (size < 64 ? 1 : 7))
        blocks.push_back ({ "truncated to " + std::to_string (size), juce::MemoryBlock (valid.getData(), size) });

    // The length field agrees with the text, so the refusal has to come from the XML itself.
    blocks.push_back ({ "text that is not XML", blockOfText ("this is not XML at all") });

    // A block whose length field agrees with XML that was itself cut short, up
    // to the closing tag's "<" (once "</" is there, every value is too, and the
    // framework's reader takes the root as closed).
    const auto closingTag = validXml.rfind ("</OMBREK>");
    // Stops the test if the saved text lacks the closing root tag, since the cut loop depends on
    // where it starts.
    ASSERT_NE (closingTag, std::string::npos);

    for (size_t cut = 1; cut <= closingTag + 1; ++cut)
        blocks.push_back ({ "XML cut to " + std::to_string (cut), blockOfText (validXml.substr (0, cut)) });

    // Text that is not well-formed UTF-8: a multi-byte character cut at the end
    // (which sends the framework's XML reader past its text), a stray byte, an
    // overlong form, a surrogate and a zero byte inside an otherwise valid tree.
    const auto withText = [&validXml] (size_t at, const std::string& bytes) {
        auto text = validXml;
        text.insert (at, bytes);
        return blockOfText (text);
    };
    // Adding 7 skips past value=" so the inserted bytes land at the start of the first value.
    const auto firstValue = validXml.find ("value=\"") + 7;
    // Holds only an unclosed root whose last attribute value ends in half of a four-byte
    // character.
    blocks.push_back ({ "cut multi-byte character at the end", blockOfText ("<OMBREK program=\"3\" a=\"\xF0\x9F") });
    blocks.push_back ({ "cut multi-byte character in a value", withText (firstValue, "\xE2\x80") });
    blocks.push_back ({ "stray continuation byte", withText (firstValue, "\x80") });
    blocks.push_back ({ "byte 0xFF", withText (firstValue, "\xFF") });
    blocks.push_back ({ "overlong slash", withText (firstValue, "\xC0\xAF") });
    blocks.push_back ({ "surrogate", withText (firstValue, "\xED\xA0\x80") });
    blocks.push_back ({ "zero byte inside", withText (firstValue, std::string (1, '\0')) });

    // Each of the next blocks is well-formed XML but not a usable state: no root, a foreign root,
    // a root in the wrong case, no parameters, or only unknown ones.
    blocks.push_back ({ "XML declaration only", blockOfText ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>") });
    blocks.push_back ({ "another root",
                        blockOfText ("<OTHER program=\"3\" lock0=\"1\"><PARAM id=\"mapx\" value=\"0.9\"/></OTHER>") });
    blocks.push_back ({ "a PARAM as root", blockOfText ("<PARAM id=\"mapx\" value=\"0.9\"/>") });
    blocks.push_back ({ "root in lower case",
                        blockOfText ("<ombrek program=\"3\"><PARAM id=\"mapx\" value=\"0.9\"/></ombrek>") });
    blocks.push_back ({ "our root without parameters", blockOfText ("<OMBREK lock0=\"1\" program=\"3\"/>") });
    blocks.push_back ({ "our root with unknown parameters only",
                        blockOfText ("<OMBREK program=\"3\"><PARAM id=\"nosuch\" value=\"0.9\"/></OMBREK>") });
    // The bare XML text without tag or length must be refused, even though it is otherwise the
    // valid state.
    blocks.push_back ({ "raw XML without the block", juce::MemoryBlock (validXml.data(), validXml.size()) });

    // A fixed seed makes the random blocks the same on every run.
    juce::Random random (4471);

    for (int r = 0; r < 300; ++r)
    {
        // Sizes range from 0 to 699 bytes, so some blocks are shorter than the 8-byte header.
        juce::MemoryBlock noise (static_cast<size_t> (random.nextInt (700)));
        random.fillBitsRandomly (noise.getData(), noise.getSize());

        // Every other block looks like ours up to its length field.
        if (r % 2 == 1 && noise.getSize() > 9)
        {
            std::memcpy (noise.getData(), "VC2!", 4);
            // The length is set to size minus 9, so tag, length field and one final byte agree the
            // way a real block's do.
            const auto length = static_cast<juce::uint32> (noise.getSize() - 9);
            std::memcpy (static_cast<char*> (noise.getData()) + 4, &length, 4);
        }

        blocks.push_back ({ "random bytes " + std::to_string (r), noise });
    }

    OmbrekProcessor processor;
    // A known program, two moved knobs and a lock form the state that every refused block must
    // leave untouched.
    processor.setCurrentProgram (7);
    setParameter (processor, "mapx", 0.5f);
    setParameter (processor, "seqrate", 3.0f);
    processor.parameters.state.setProperty (lock1, true, nullptr);
    const auto before = save (processor);

    ChangeCounter host;
    processor.addListener (&host);

    for (const auto& [what, block] : blocks)
    {
        restore (processor, block);
        // The whole saved block must match, not just the program; this covers values and locks
        // together.
        EXPECT_EQ (save (processor), before) << what;
        EXPECT_EQ (processor.getCurrentProgram(), 7) << what;
    }

    // A null pointer, a negative size and a zero size must also be ignored.
    processor.setStateInformation (nullptr, 100);
    processor.setStateInformation (valid.getData(), -5);
    processor.setStateInformation (valid.getData(), 0);

    processor.removeListener (&host);
    EXPECT_EQ (host.changes, 0);
    EXPECT_EQ (save (processor), before);
    // The lock set before any restore is still on the live tree.
    EXPECT_TRUE (static_cast<bool> (processor.parameters.state.getProperty (lock1)));

    // The whole block, its final zero byte included or not, is taken.
    restore (processor, juce::MemoryBlock (valid.getData(), valid.getSize() - 1));
    // 22 is the program of the processor that saved the valid block, so the restore really took
    // effect this time.
    EXPECT_EQ (processor.getCurrentProgram(), 22);
    EXPECT_EQ (save (processor), valid);
}
