/*
 * Tests the settings layer on its own: where the per-user file lives, how the system language is
 * read from the locale environment variables, how loadLanguageIsEnglish combines the stored
 * "sprak" value with that system language for each state of the file, and how storeLanguage
 * writes, keeps other keys, repairs broken files and fails quietly. Each case builds its own
 * ScopedHome and ScopedEnvironment, so HOME and the locale variables are put back after it. The
 * resolution test also checks that loading leaves the file byte-for-byte as it was.
 */
#include "LanguageTestSupport.h"

#include <gtest/gtest.h>

namespace
{
constexpr const char* swedishLocale = "sv_SE.UTF-8";
constexpr const char* englishLocale = "en_US.UTF-8";

//==============================================================================
TEST (LanguageSettings, OptionsNameOnePerUserXmlFileUnderHome)
{
    const ScopedHome home;
    const auto options = makeSettingsOptions();

    EXPECT_EQ (options.applicationName, "DUNDERVERKET");
    EXPECT_EQ (options.filenameSuffix, ".settings");
    EXPECT_EQ (options.folderName, "Quorvane");
    EXPECT_EQ (options.osxLibrarySubFolder, "Application Support");
    EXPECT_FALSE (options.commonToAllUsers);
    EXPECT_FALSE (options.ignoreCaseOfKeyNames);
    EXPECT_FALSE (options.doNotSave);
    EXPECT_EQ (options.millisecondsBeforeSaving, 3000);
    EXPECT_EQ (options.storageFormat, juce::PropertiesFile::storeAsXML);
    EXPECT_EQ (options.processLock, nullptr);

    // The options resolve to the same path that ScopedHome computes under the test's HOME.
    EXPECT_EQ (options.getDefaultFile(), home.settingsFile());
}

//==============================================================================
TEST (LanguageSettings, SystemLanguageFromTheLocaleEnvironment)
{
    // The fields map onto setLocale's four variables, and an empty string unsets one.
    struct Case { const char* lcAll; const char* lcMessages; const char* lang; const char* language; bool swedish; };
    // The rows show that LC_ALL beats LC_MESSAGES, which beats LANG. Any locale starting with "sv"
    // counts as Swedish, for example "sv_FI@euro". With an English LANG, the first colon-separated
    // entry of LANGUAGE decides.
    const Case cases[] = {
        { "", "", swedishLocale, "", true },
        { "", "", "sv", "", true },
        { "", "", "sv_FI@euro", "", true },
        { "", "", englishLocale, "", false },
        { "", "", "C.UTF-8", "", false },
        { "", "", "", "", false },                           // nothing set at all
        { "", "", "SV_SE.UTF-8", "", false },                // the prefix test is case-sensitive
        { "", "", englishLocale, "sv_SE:en", true },         // English locale, Swedish display language
        { "", "", englishLocale, "sv", true },
        { "", "", englishLocale, "en_GB:sv", false },        // only the first preferred language counts
        { "", swedishLocale, englishLocale, "", true },      // messages locale over LANG
        { englishLocale, swedishLocale, swedishLocale, "", false }, // LC_ALL over both
        { swedishLocale, "", englishLocale, "", true },
        { "C", "", swedishLocale, "", false },               // LC_ALL=C: no language of the user's
    };

    for (const auto& c : cases)
    {
        // A fresh environment per case restores the variables at the end of each iteration.
        ScopedEnvironment environment;
        environment.setLocale (c.lcAll, c.lcMessages, c.lang, c.language);

        EXPECT_EQ (systemLanguageIsSwedish(), c.swedish)
            << "LC_ALL=" << c.lcAll << " LC_MESSAGES=" << c.lcMessages << " LANG=" << c.lang << " LANGUAGE=" << c.language;
    }
}

//==============================================================================
// What an editor would open in, for each state of the settings file, under a
// Swedish and an English system.
enum class FileState { absent, stored, keyMissing, emptyFile, malformed, unreadable };

// One row gives a file state, the stored value for the stored state, and the expected answer under
// a Swedish and an English system.
struct ResolutionCase
{
    FileState state;
    const char* stored;   // the "sprak" value for FileState::stored
    bool englishOnSwedishSystem;
    bool englishOnEnglishSystem;
};

// Builds the file for one state. The stored and keyMissing states add an unrelated key, so the
// language key is not the file's only content.
void prepareSettings (const ScopedHome& home, const ResolutionCase& c)
{
    switch (c.state)
    {
        case FileState::absent:     break;
        case FileState::stored:     home.writeSettings ({ { "sprak", c.stored }, { "annat", "kvar" } }); break;
        case FileState::keyMissing: home.writeSettings ({ { "annat", "kvar" } }); break;
        case FileState::emptyFile:  home.writeRaw ({}); break;
        // The tag is never closed, so parsing fails even though the text names "en".
        case FileState::malformed:  home.writeRaw ("<PROPERTIES><VALUE name=\"sprak\" val=\"en\""); break;
        case FileState::unreadable: home.settingsFile().createDirectory(); break; // a folder in the file's place
    }
}

// Only an exact "en" gives English on both systems, and any other non-empty value gives Swedish on
// both. An empty value, a missing key and every unusable file fall back to the system language:
// Swedish on a Swedish system, English on an English one.
const ResolutionCase resolutionCases[] = {
    { FileState::stored, "en", true, true },
    { FileState::stored, "sv", false, false },
    { FileState::stored, "EN", false, false },   // exact comparison: only "en" is English
    { FileState::stored, "de", false, false },   // any other value is Swedish
    { FileState::stored, " en", false, false },
    { FileState::stored, "", false, true },      // empty value: the system decides
    { FileState::keyMissing, nullptr, false, true },
    { FileState::absent, nullptr, false, true },
    { FileState::emptyFile, nullptr, false, true },
    { FileState::malformed, nullptr, false, true },
    { FileState::unreadable, nullptr, false, true },
};

TEST (LanguageSettings, StoredValueOrElseSystemLanguage)
{
    for (const auto& c : resolutionCases)
    {
        // Every row runs under both system languages.
        for (const bool swedishSystem : { true, false })
        {
            const ScopedHome home;
            ScopedEnvironment environment;
            environment.setLocale ("", "", swedishSystem ? swedishLocale : englishLocale, "");
            prepareSettings (home, c);

            const auto before = home.settingsFile().existsAsFile() ? home.settingsFile().loadFileAsString() : juce::String ("<none>");
            const auto expected = swedishSystem ? c.englishOnSwedishSystem : c.englishOnEnglishSystem;

            EXPECT_EQ (loadLanguageIsEnglish(), expected)
                << "state " << static_cast<int> (c.state) << " value " << (c.stored != nullptr ? c.stored : "-")
                << (swedishSystem ? " on a Swedish system" : " on an English system");

            // Reading never writes.
            const auto after = home.settingsFile().existsAsFile() ? home.settingsFile().loadFileAsString() : juce::String ("<none>");
            EXPECT_EQ (after, before);
        }
    }
}

//==============================================================================
TEST (LanguageSettings, StoreCreatesTheFolderAndWritesEnThenSv)
{
    const ScopedHome home;
    // A fresh home has no settings folder, so the first store must create it.
    ASSERT_FALSE (home.settingsFile().getParentDirectory().exists());

    storeLanguage (true);
    auto values = home.readSettings();
    ASSERT_TRUE (values.has_value());
    // The first store into an empty home writes exactly one key.
    EXPECT_EQ (values->size(), 1);
    EXPECT_EQ ((*values)["sprak"], "en");

    storeLanguage (false);
    values = home.readSettings();
    ASSERT_TRUE (values.has_value());
    EXPECT_EQ ((*values)["sprak"], "sv");
}

TEST (LanguageSettings, StoreKeepsOtherKeys)
{
    const ScopedHome home;
    // "Sprak" differs from "sprak" only in case.
    home.writeSettings ({ { "annat", "kvar" }, { "sprak", "sv" }, { "Sprak", "x" } });

    storeLanguage (true);

    const auto values = home.readSettings();
    ASSERT_TRUE (values.has_value());
    EXPECT_EQ ((*values)["sprak"], "en");
    EXPECT_EQ ((*values)["annat"], "kvar");
    EXPECT_EQ ((*values)["Sprak"], "x"); // keys are case-sensitive: a different key, untouched
}

TEST (LanguageSettings, StoreReplacesABrokenFileWithAWellFormedOne)
{
    // Three broken contents: an empty file, truncated XML and text that is not XML.
    for (const auto& content : { juce::String(), juce::String ("<PROPERTIES><VALUE name=\"sprak\""), juce::String ("not xml at all") })
    {
        const ScopedHome home;
        home.writeRaw (content);

        storeLanguage (false);

        const auto values = home.readSettings();
        ASSERT_TRUE (values.has_value()) << content;
        EXPECT_EQ ((*values)["sprak"], "sv");
        // Loading agrees with the repaired file.
        EXPECT_FALSE (loadLanguageIsEnglish());
    }
}

TEST (LanguageSettings, FailedWriteIsSilent)
{
    const ScopedHome home;
    ScopedEnvironment environment;
    environment.setLocale ("", "", englishLocale, "");
    home.settingsFile().createDirectory(); // nothing can be written where the file should be

    // Storing where a folder blocks the file must return quietly and leave the folder in place.
    storeLanguage (false);

    EXPECT_TRUE (home.settingsFile().isDirectory());
    EXPECT_TRUE (loadLanguageIsEnglish()); // still the system's answer
}
} // namespace
