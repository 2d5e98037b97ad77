#pragma once

#include <juce_data_structures/juce_data_structures.h>

// The user-interface language is shared by every editor in the process.
// English is current only when both flags are true; until an editor has
// settled the language, every text stays Swedish.
extern bool languageLoaded;
bool& languageIsEnglish(); // starts as the negation of systemLanguageIsSwedish()

// True when the user's locale language or first preferred display language is Swedish.
bool systemLanguageIsSwedish();

// The per-user settings file that remembers the language under the key "sprak".
juce::PropertiesFile::Options makeSettingsOptions();

// Reads "sprak" from the settings file: "en" selects English, any other
// non-empty value Swedish, and no value the system language.
bool loadLanguageIsEnglish();

// Writes "en" or "sv" under "sprak"; a failed write is silently dropped.
void storeLanguage (bool english);
