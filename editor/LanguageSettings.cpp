#include "LanguageSettings.h"

#if JUCE_WINDOWS
 #ifndef NOMINMAX
  #define NOMINMAX
 #endif
 #include <windows.h>
#else
 #include <cstdlib>
#endif

bool languageLoaded = false;

//==============================================================================
// Platform layer: where the system's language comes from.
namespace
{
#if JUCE_WINDOWS
// ISO 639 name of the user's default locale, e.g. "sv".
juce::String userLanguage()
{
    wchar_t name[256] = {};

    if (GetLocaleInfoW (LOCALE_USER_DEFAULT, LOCALE_SISO639LANGNAME, name, 255) > 0 && name[0] != 0)
        return juce::String (name);

    return "en";
}

// The first of the user's preferred user-interface languages, e.g. "sv-SE".
juce::String displayLanguage()
{
    return juce::SystemStats::getDisplayLanguage();
}
#else
// The framework's Linux answers are locale names ("Swedish") rather than
// language codes, and asking them leaves the process's C locale switched to
// the user's, which a host does not expect. So read the locale environment
// directly, with the precedence the C library gives it for messages.
juce::String environmentValue (const char* name)
{
    const auto* value = std::getenv (name);
    return value != nullptr ? juce::String::fromUTF8 (value) : juce::String();
}

// ISO 639 name of the user's locale: "sv" from "sv_SE.UTF-8".
juce::String userLanguage()
{
    for (const auto* name : { "LC_ALL", "LC_MESSAGES", "LANG" })
    {
        const auto locale = environmentValue (name);

        if (locale.isEmpty())
            continue;

        const auto language = locale.initialSectionNotContaining ("_.@");

        if (language.isEmpty() || language == "C" || language == "POSIX")
            break;

        return language;
    }

    return "en";
}

// The first of the user's preferred user-interface languages ("sv_SE:en" -> "sv-SE").
juce::String displayLanguage()
{
    const auto first = environmentValue ("LANGUAGE").upToFirstOccurrenceOf (":", false, false);
    return first.isNotEmpty() ? first.replaceCharacter ('_', '-') : juce::String ("en");
}
#endif
} // namespace

//==============================================================================
bool systemLanguageIsSwedish()
{
    if (userLanguage().startsWith ("sv"))
        return true;

    return displayLanguage().startsWith ("sv");
}

bool& languageIsEnglish()
{
    static bool english = ! systemLanguageIsSwedish();
    return english;
}

juce::PropertiesFile::Options makeSettingsOptions()
{
    juce::PropertiesFile::Options options;
    options.applicationName = "DUNDERVERKET";
    options.filenameSuffix = ".settings";
    options.folderName = "Quorvane";
    options.osxLibrarySubFolder = "Application Support";
    options.commonToAllUsers = false;
    options.ignoreCaseOfKeyNames = false;
    options.doNotSave = false;
    options.millisecondsBeforeSaving = 3000;
    options.storageFormat = juce::PropertiesFile::storeAsXML;
    options.processLock = nullptr;
    return options;
}

bool loadLanguageIsEnglish()
{
    const juce::PropertiesFile settings (makeSettingsOptions());
    const auto stored = settings.getValue ("sprak", {});

    if (stored.isNotEmpty())
        return stored == "en";

    return ! systemLanguageIsSwedish();
}

void storeLanguage (bool english)
{
    juce::PropertiesFile settings (makeSettingsOptions());
    settings.setValue ("sprak", english ? "en" : "sv");

    // Nothing to report on failure; drop the change so the file object does not retry on close.
    if (! settings.saveIfNeeded())
        settings.setNeedsToBeSaved (false);
}
