#include "OmbrekProcessor.h"

#include "FactoryPrograms.h"

#include <cmath>
#include <cstring>

namespace
{
const juce::Identifier programProperty { "program" };
const juce::Identifier paramType { "PARAM" };
const juce::Identifier idProperty { "id" };
const juce::Identifier valueProperty { "value" };

// The framework's reader tolerates a block cut short (it parses what is there),
// so the declared XML length is checked against the bytes we actually got.
bool holdsCompleteXmlBlock (const void* data, int sizeInBytes)
{
    if (data == nullptr || sizeInBytes <= 8)
        return false;

    if (std::memcmp (data, "VC2!", 4) != 0)
        return false;

    const auto xmlLength = juce::ByteOrder::littleEndianInt (juce::addBytesToPointer (data, 4));
    return xmlLength > 0 && static_cast<juce::uint64> (xmlLength) + 8 <= static_cast<juce::uint64> (sizeInBytes);
}

// Whether the block's XML text is well-formed UTF-8 without a zero byte, as every
// saved block is. The framework's XML reader walks past the end of its text on
// a truncated multi-byte sequence, so nothing else may reach it.
bool holdsUtf8Text (const void* data)
{
    const auto length = juce::ByteOrder::littleEndianInt (juce::addBytesToPointer (data, 4));
    const auto* bytes = static_cast<const unsigned char*> (data) + 8;
    const auto* end = bytes + length;

    while (bytes < end)
    {
        const unsigned char lead = *bytes++;

        if (lead == 0)
            return false;

        if (lead < 0x80)
            continue;

        int extra;
        juce::uint32 codePoint;

        if ((lead & 0xe0) == 0xc0)      { extra = 1; codePoint = lead & 0x1fu; }
        else if ((lead & 0xf0) == 0xe0) { extra = 2; codePoint = lead & 0x0fu; }
        else if ((lead & 0xf8) == 0xf0) { extra = 3; codePoint = lead & 0x07u; }
        else return false;

        if (end - bytes < extra)
            return false;

        for (int k = 0; k < extra; ++k)
        {
            const unsigned char next = *bytes++;

            if ((next & 0xc0) != 0x80)
                return false;

            codePoint = (codePoint << 6) | (next & 0x3fu);
        }

        static constexpr juce::uint32 smallest[] { 0, 0x80, 0x800, 0x10000 };

        if (codePoint < smallest[extra] || codePoint > 0x10ffff || (codePoint >= 0xd800 && codePoint <= 0xdfff))
            return false;
    }

    return true;
}

// Whether a text is a plain decimal number: sign, digits with at most one point,
// and an exponent of at most four digits. The framework's number reader
// overflows on longer exponents, so nothing else may reach it.
bool isPlainDecimal (const juce::String& text)
{
    auto p = text.getCharPointer();

    if (*p == '+' || *p == '-')
        ++p;

    int mantissaDigits = 0;
    bool pointSeen = false;

    for (;; ++p)
    {
        if (p.isDigit())
            ++mantissaDigits;
        else if (*p == '.' && ! pointSeen)
            pointSeen = true;
        else
            break;
    }

    if (mantissaDigits == 0)
        return false;

    if (*p == 'e' || *p == 'E')
    {
        ++p;

        if (*p == '+' || *p == '-')
            ++p;

        while (*p == '0' && (p + 1).isDigit())
            ++p;

        int exponentDigits = 0;

        for (; p.isDigit(); ++p)
            if (++exponentDigits > 4)
                return false;

        if (exponentDigits == 0)
            return false;
    }

    return p.isEmpty();
}

// Whether a saved attribute reads as a finite number: anything else would reach
// the engine as a NaN or an infinity.
bool isFiniteNumber (const juce::var& value)
{
    const auto text = value.toString().trim();

    if (! isPlainDecimal (text))
        return false;

    return std::isfinite (text.getDoubleValue());
}
} // namespace

void OmbrekProcessor::getStateInformation (juce::MemoryBlock& destData)
{
    auto state = parameters.copyState();

    // The program index goes into the saved copy only; the live tree holds the
    // parameters and the editor's locks.
    state.setProperty (programProperty, static_cast<int> (currentProgram.load()), nullptr);

    if (auto xml = state.createXml())
        copyXmlToBinary (*xml, destData);
}

void OmbrekProcessor::setStateInformation (const void* data, int sizeInBytes)
{
    if (! holdsCompleteXmlBlock (data, sizeInBytes) || ! holdsUtf8Text (data))
        return;

    const auto xml = getXmlFromBinary (data, sizeInBytes);

    // Compared exactly: the framework's tag test ignores case, and a tree of
    // another type would change the root of every later save.
    if (xml == nullptr || xml->getTagName() != parameters.state.getType().toString())
        return;

    auto restored = juce::ValueTree::fromXml (*xml);

    if (! restored.isValid())
        return;

    // The framework's parser hands back a root cut off inside its own tag as an
    // element without children; taking that would reset every parameter.
    bool holdsParameters = false;

    for (const auto& child : restored)
        holdsParameters = holdsParameters
                          || (child.hasType (paramType) && parameters.getParameter (child.getProperty (idProperty).toString()) != nullptr);

    if (! holdsParameters)
        return;

    // A value that is not a finite number counts as missing, so that parameter
    // falls back to its default instead of carrying garbage into the engine.
    for (auto child : restored)
        if (child.hasProperty (valueProperty) && ! isFiniteNumber (child.getProperty (valueProperty)))
            child.removeProperty (valueProperty, nullptr);

    const auto programText = restored.getProperty (programProperty).toString().trim();
    const bool programIsIndex = programText.isNotEmpty() && programText.length() <= 2
                                && programText.containsOnly ("0123456789");

    parameters.replaceState (restored);

    // The saved parameter values already hold the program as the user left it,
    // so only the index comes back, not the program's values.
    if (programIsIndex && juce::isPositiveAndBelow (programText.getIntValue(), numFactoryPrograms()))
        currentProgram = programText.getIntValue();
}
