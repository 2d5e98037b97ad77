#pragma once

// Helpers for tests that touch the process-wide language or the message queue.

#include "LanguageSettings.h"

#include <juce_data_structures/juce_data_structures.h>
#include <juce_events/juce_events.h>

#include <cstdlib>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace juce
{
// The framework's own hook for running one queued message (its plug-in
// message threads use it); modal loops are off in this build.
bool dispatchNextMessageOnSystemQueue (bool returnIfNoPendingMessages);
} // namespace juce

// A UTF-8 literal (the Swedish texts) as the framework's string.
inline juce::String utf8 (const char* text)
{
    return juce::String::fromUTF8 (text);
}

// Runs every message that is waiting in the queue, as the host's loop would.
inline void dispatchPendingMessages()
{
    for (int i = 0; i < 1000 && juce::dispatchNextMessageOnSystemQueue (true); ++i)
    {
    }
}

// Sets the process-wide language for one test and puts the old one back.
class ScopedLanguage
{
public:
    ScopedLanguage (bool loaded, bool english)
        : oldLoaded (languageLoaded), oldEnglish (languageIsEnglish())
    {
        languageLoaded = loaded;
        languageIsEnglish() = english;
    }

    ~ScopedLanguage()
    {
        languageLoaded = oldLoaded;
        languageIsEnglish() = oldEnglish;
    }

    ScopedLanguage (const ScopedLanguage&) = delete;
    ScopedLanguage& operator= (const ScopedLanguage&) = delete;

private:
    bool oldLoaded, oldEnglish;
};

// Sets environment variables for one test (nullptr or "" unsets one) and puts
// the old values back. The system language is read from the locale variables.
class ScopedEnvironment
{
public:
    ScopedEnvironment() = default;

    ~ScopedEnvironment()
    {
        for (const auto& [name, old] : saved)
        {
            if (old.has_value())
                ::setenv (name.c_str(), old->c_str(), 1);
            else
                ::unsetenv (name.c_str());
        }
    }

    void set (const char* name, const char* value)
    {
        if (saved.find (name) == saved.end())
        {
            const auto* old = std::getenv (name);
            saved[name] = old != nullptr ? std::optional<std::string> (old) : std::nullopt;
        }

        if (value != nullptr && *value != 0)
            ::setenv (name, value, 1);
        else
            ::unsetenv (name);
    }

    // The locale variables that decide the system language, all at once.
    void setLocale (const char* lcAll, const char* lcMessages, const char* lang, const char* language)
    {
        set ("LC_ALL", lcAll);
        set ("LC_MESSAGES", lcMessages);
        set ("LANG", lang);
        set ("LANGUAGE", language);
    }

    ScopedEnvironment (const ScopedEnvironment&) = delete;
    ScopedEnvironment& operator= (const ScopedEnvironment&) = delete;

private:
    std::map<std::string, std::optional<std::string>> saved;
};

// A fresh, empty home folder for one test, so the settings file starts absent.
class ScopedHome
{
public:
    ScopedHome()
        // A unique name: test processes run side by side and share the temp folder.
        : folder (juce::File::getSpecialLocation (juce::File::tempDirectory)
                      .getChildFile ("ombrek-home-" + juce::Uuid().toString()))
    {
        folder.createDirectory();
        environment.set ("HOME", folder.getFullPathName().toRawUTF8());
    }

    ~ScopedHome() { folder.deleteRecursively(); }

    juce::File settingsFile() const { return folder.getChildFile ("Quorvane").getChildFile ("DUNDERVERKET.settings"); }

    // Writes the settings file as the framework's XML properties form holds it.
    void writeSettings (const std::vector<std::pair<juce::String, juce::String>>& values) const
    {
        juce::String xml ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n\n<PROPERTIES>\n");

        for (const auto& [key, value] : values)
            xml << "  <VALUE name=\"" << key << "\" val=\"" << value << "\"/>\n";

        xml << "</PROPERTIES>\n";
        writeRaw (xml);
    }

    void writeRaw (const juce::String& content) const
    {
        settingsFile().getParentDirectory().createDirectory();
        settingsFile().replaceWithText (content);
    }

    // The values stored in the file, or nothing when it is not a well-formed properties file.
    std::optional<juce::StringPairArray> readSettings() const
    {
        const auto xml = juce::parseXML (settingsFile());

        if (xml == nullptr || ! xml->hasTagName ("PROPERTIES"))
            return std::nullopt;

        juce::StringPairArray values (false); // keys are case-sensitive

        for (auto* e : xml->getChildWithTagNameIterator ("VALUE"))
            values.set (e->getStringAttribute ("name"), e->getStringAttribute ("val"));

        return values;
    }

    const juce::File folder;

private:
    ScopedEnvironment environment;
};
