#pragma once

// Helpers for tests that touch the process-wide language or the message queue.

#include "LanguageSettings.h"

#include <juce_events/juce_events.h>

namespace juce
{
// The framework's own hook for running one queued message (its plug-in
// message threads use it); modal loops are off in this build.
bool dispatchNextMessageOnSystemQueue (bool returnIfNoPendingMessages);
} // namespace juce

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
