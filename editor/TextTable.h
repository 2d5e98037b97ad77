#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <string>
#include <unordered_map>

// Every text of the editor is written in Swedish; while English is the
// current language it is swapped for its English text at display time.
struct TextPair
{
    const char* swedish; // UTF-8, never null
    const char* english; // UTF-8, never null
};

extern const TextPair textPairs[130];

// Swedish UTF-8 bytes -> English text of the row.
using TextTable = std::unordered_map<std::string, const char*>;

// Builds the lookup table from textPairs on the first call; later calls
// return the same table.
const TextTable& buildTextTable();

// The text to show for a Swedish text: its English row when English is
// current, else the text itself. Surrounding whitespace is kept.
// Call it as ::translate: for a juce::String argument, argument-dependent
// lookup also finds juce::translate and the call would be ambiguous.
juce::String translate (const juce::String& text);
juce::String translate (const char* utf8Text); // null reads as the empty text

// Translates the texts held by a component and all its descendants (button
// texts, label texts, combo box items and texts, tooltips) when English is
// current; does nothing in Swedish.
void translateComponentTree (juce::Component* component);
