/*
 * Tests the editor's language behaviour from outside: which language a new editor opens in, given
 * the settings file and the system locale; its fixed layout, with the language toggle stacked
 * above a single full-size page; and how a toggle click flips the process-wide language and stores
 * it at once, while the page is rebuilt only when queued messages run. Helpers find the page and
 * the toggle among the editor's direct children. They tell a page's language by whether its roll
 * button reads "ROLL" or "KAST". The toggle tests paint it offscreen and count coloured pixels in
 * each half.
 */
#include "LanguageButton.h"
#include "LanguageTestSupport.h"
#include "OmbrekEditor.h"
#include "OmbrekPanel.h"
#include "OmbrekProcessor.h"
#include "Palette.h"

#include <gtest/gtest.h>

#include <memory>

namespace
{
using PageRef = juce::Component::SafePointer<OmbrekPanel>;

// Returns the page only when exactly one direct child is an OmbrekPanel. Zero pages and two pages
// (an old one still present beside a new one) both give nullptr, so a test fails instead of
// inspecting the wrong page.
OmbrekPanel* pageOf (OmbrekEditor& editor)
{
    OmbrekPanel* found = nullptr;
    int pages = 0;

    for (auto* child : editor.getChildren())
        if (auto* page = dynamic_cast<OmbrekPanel*> (child))
            found = page, ++pages;

    return pages == 1 ? found : nullptr;
}

// Searches direct children only and returns the first sprak::Knapp, or nullptr; a toggle nested
// inside the page would not be found.
sprak::Knapp* toggleOf (OmbrekEditor& editor)
{
    for (auto* child : editor.getChildren())
        if (auto* toggle = dynamic_cast<sprak::Knapp*> (child))
            return toggle;

    return nullptr;
}

// Depth-first search that checks the component itself and then every descendant for a juce::Button
// whose text equals text exactly.
bool treeHasButtonText (juce::Component& component, const juce::String& text)
{
    if (auto* button = dynamic_cast<juce::Button*> (&component); button != nullptr && button->getButtonText() == text)
        return true;

    for (auto* child : component.getChildren())
        if (treeHasButtonText (*child, text))
            return true;

    return false;
}

// The roll button reads "KAST" on a Swedish page and "ROLL" on an English one.
bool pageIsEnglish (OmbrekPanel& page)
{
    // Also requiring the other word to be absent means a page that mixes both languages counts as
    // neither.
    return treeHasButtonText (page, "ROLL") && ! treeHasButtonText (page, "KAST");
}

bool pageIsSwedish (OmbrekPanel& page)
{
    return treeHasButtonText (page, "KAST") && ! treeHasButtonText (page, "ROLL");
}

// Each test gets an empty home folder, a known system language and the
// process-wide language as it was before, restored afterwards.
class LanguageEditor : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Empty values unset LC_ALL, LC_MESSAGES and LANGUAGE, so LANG alone names the system
        // language.
        environment.setLocale ("", "", "sv_SE.UTF-8", ""); // no file: the pages start Swedish
        // Runs leftover messages before this test's first editor exists, so nothing queued earlier
        // can act during the test.
        dispatchPendingMessages();
    }

    // Drains rebuilds the test queued while the fixture's home, environment and language are still
    // in place; the members are destroyed only after TearDown.
    void TearDown() override { dispatchPendingMessages(); }

    juce::String storedLanguage() const
    {
        const auto values = home.readSettings();
        // A missing or malformed file gives a marker that neither "en" nor "sv" can equal, so
        // comparisons fail visibly.
        return values.has_value() ? (*values)["sprak"] : juce::String ("<unreadable>");
    }

    // Declared first, so it is destroyed last: it marks the language unsettled and Swedish for the
    // test and restores the old state after everything else.
    ScopedLanguage language { false, false };
    ScopedHome home;
    ScopedEnvironment environment;
    OmbrekProcessor processor;
};

//==============================================================================
TEST_F (LanguageEditor, OpensInTheStoredLanguageOrTheSystemOne)
{
    struct Case { const char* stored; const char* systemLocale; bool english; };
    // The "EN" row stays Swedish even on an English system: the stored value is compared exactly,
    // and any stored value other than "en" wins over the locale. A nullptr row means no file, so
    // LANG decides.
    const Case cases[] = {
        { "en", "sv_SE.UTF-8", true },
        { "sv", "en_US.UTF-8", false },
        { "EN", "en_US.UTF-8", false },
        { nullptr, "en_US.UTF-8", true },
        { nullptr, "sv_SE.UTF-8", false },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.stored != nullptr ? c.stored : "no file") + " on " + c.systemLocale);
        // Removed each round so one case's file cannot carry into the next.
        home.settingsFile().deleteFile();

        if (c.stored != nullptr)
            home.writeSettings ({ { "sprak", c.stored } });

        environment.set ("LANG", c.systemLocale);
        languageLoaded = false;
        // Seeds the shared flag with the opposite of the expected answer, so the check below
        // passes only if the editor really loaded the language.
        languageIsEnglish() = ! c.english;

        OmbrekEditor editor (processor);

        EXPECT_TRUE (languageLoaded);
        EXPECT_EQ (languageIsEnglish(), c.english);
        EXPECT_EQ (home.settingsFile().existsAsFile(), c.stored != nullptr); // opening writes nothing

        auto* page = pageOf (editor);
        ASSERT_NE (page, nullptr);
        EXPECT_TRUE (c.english ? pageIsEnglish (*page) : pageIsSwedish (*page));
    }
}

TEST_F (LanguageEditor, FixedSizeWithTheToggleInFrontOfThePage)
{
    OmbrekEditor editor (processor);

    EXPECT_EQ (editor.getWidth(), 1400);
    EXPECT_EQ (editor.getHeight(), 720);
    EXPECT_FALSE (editor.isResizable());

    auto* page = pageOf (editor);
    auto* toggle = toggleOf (editor);
    ASSERT_NE (page, nullptr);
    ASSERT_NE (toggle, nullptr);
    EXPECT_EQ (page->getBounds(), juce::Rectangle<int> (0, 0, 1400, 720));
    EXPECT_EQ (toggle->getBounds(), juce::Rectangle<int> (208, 26, 38, 14));
    // Being the last child puts the toggle above the page, which covers the whole editor, for both
    // drawing and clicks.
    EXPECT_EQ (editor.getIndexOfChildComponent (toggle), editor.getNumChildComponents() - 1);
    EXPECT_EQ (toggle->activeColour, accentColour);
    EXPECT_EQ (toggle->getTooltip(), "Svenska / English");

    // The editor's own fill, under the page.
    juce::Image image (juce::Image::ARGB, 4, 4, true);
    juce::Graphics g (image);
    editor.paint (g);
    // Only the editor's own paint runs, with no children, so the centre pixel of the small image
    // shows its background fill.
    EXPECT_EQ (image.getPixelAt (2, 2).getARGB(), 0xff121314u);
}

TEST_F (LanguageEditor, TheProcessorBuildsThisEditor)
{
    EXPECT_TRUE (processor.hasEditor());
    // createEditor hands over ownership; the unique_ptr deletes the editor at the end of the test.
    const std::unique_ptr<juce::AudioProcessorEditor> editor (processor.createEditor());
    ASSERT_NE (dynamic_cast<OmbrekEditor*> (editor.get()), nullptr);
    EXPECT_EQ (editor->getAudioProcessor(), &processor);
}

TEST_F (LanguageEditor, ClicksStoreTheLanguageAndRebuildThePageLater)
{
    OmbrekEditor editor (processor);
    ASSERT_FALSE (languageIsEnglish());

    // A SafePointer turns null when its component is deleted, which lets the test observe the old
    // page's removal.
    PageRef oldPage (pageOf (editor));
    ASSERT_NE (oldPage, nullptr);

    // Calls the click handler directly, with no window or mouse events.
    toggleOf (editor)->onClick();

    // The choice is made and stored at once; the page waits for the message loop.
    EXPECT_TRUE (languageLoaded && languageIsEnglish());
    EXPECT_EQ (storedLanguage(), "en");
    // The old page still exists right after the click: the rebuild is deferred, not done inside
    // the handler.
    EXPECT_NE (oldPage, nullptr);

    dispatchPendingMessages();

    EXPECT_EQ (oldPage, nullptr);
    auto* page = pageOf (editor);
    ASSERT_NE (page, nullptr);
    EXPECT_TRUE (pageIsEnglish (*page));
    EXPECT_EQ (page->getBounds(), juce::Rectangle<int> (0, 0, 1400, 720));
    // The new page is added after the toggle, yet the toggle must still end up as the topmost
    // child.
    EXPECT_EQ (editor.getIndexOfChildComponent (toggleOf (editor)), editor.getNumChildComponents() - 1);

    // A second click goes back to Swedish, so the toggle alternates between the two languages.
    toggleOf (editor)->onClick();
    EXPECT_FALSE (languageIsEnglish());
    EXPECT_EQ (storedLanguage(), "sv");
    dispatchPendingMessages();
    ASSERT_NE (pageOf (editor), nullptr);
    EXPECT_TRUE (pageIsSwedish (*pageOf (editor)));
}

TEST_F (LanguageEditor, ClickKeepsOtherSettingsAndMendsABrokenFile)
{
    environment.set ("LANG", "en_US.UTF-8");
    home.writeRaw ("<PROPERTIES><VALUE name=");
    OmbrekEditor editor (processor);
    // The truncated XML cannot be parsed, so loading falls back to LANG, English here, and the
    // editor opens English.
    EXPECT_TRUE (languageIsEnglish()); // unreadable: the English system decides

    // Flips English to Swedish and replaces the broken file with a readable one holding "sv".
    editor.toggleLanguage();
    EXPECT_EQ (storedLanguage(), "sv");

    // The unrelated key written here must survive the next store.
    home.writeSettings ({ { "annat", "kvar" }, { "sprak", "sv" } });
    editor.toggleLanguage();
    const auto values = home.readSettings();
    ASSERT_TRUE (values.has_value());
    EXPECT_EQ ((*values)["sprak"], "en");
    EXPECT_EQ ((*values)["annat"], "kvar");
}

TEST_F (LanguageEditor, ClosingBeforeTheQueuedRebuildRuns)
{
    auto editor = std::make_unique<OmbrekEditor> (processor);
    ASSERT_FALSE (languageIsEnglish());

    editor->toggleLanguage();
    // The editor is destroyed while its rebuild is still queued; dispatching afterwards must not
    // reach it.
    editor.reset();
    dispatchPendingMessages(); // the queued rebuild finds no editor

    EXPECT_EQ (storedLanguage(), "en");

    languageLoaded = false;
    // Clears the shared state so the next editor must read the stored "en" from disk, proving the
    // click's choice persisted even though its rebuild never ran.
    languageIsEnglish() = false;
    OmbrekEditor next (processor);
    EXPECT_TRUE (languageIsEnglish());
    ASSERT_NE (pageOf (next), nullptr);
    EXPECT_TRUE (pageIsEnglish (*pageOf (next)));
}

TEST_F (LanguageEditor, AClickRebuildsOnlyItsOwnEditor)
{
    OmbrekEditor first (processor);
    OmbrekEditor second (processor);
    // Both editors share one processor and one process-wide language, but each owns its own page.
    PageRef firstPage (pageOf (first)), secondPage (pageOf (second));

    first.toggleLanguage();
    dispatchPendingMessages();

    EXPECT_EQ (firstPage, nullptr);
    EXPECT_NE (secondPage, nullptr);
    EXPECT_TRUE (pageIsEnglish (*pageOf (first)));
    EXPECT_TRUE (pageIsSwedish (*secondPage)); // keeps its texts until it is rebuilt

    second.toggleLanguage(); // flips the shared language back
    dispatchPendingMessages();
    EXPECT_FALSE (languageIsEnglish());
    EXPECT_EQ (secondPage, nullptr);
    EXPECT_TRUE (pageIsSwedish (*pageOf (second)));
    // The second click rebuilt only the second editor, so the first keeps its English page while
    // the shared language is now Swedish.
    EXPECT_TRUE (pageIsEnglish (*pageOf (first)));
}

//==============================================================================
// The toggle drawn at its page size: which half shows the amber colour of the
// current language, and the frame colour.
struct ToggleRender
{
    // Pixel counts per half of the toggle, split at its middle, plus the pixel sampled on the
    // frame's left edge.
    int amberLeft = 0, amberRight = 0, greyLeft = 0, greyRight = 0;
    juce::Colour frame;
};

// paintButton is protected: a toggle that lets the test call it with the hover state set.
struct PaintableToggle : sprak::Knapp
{
    using sprak::Knapp::paintButton;
};

ToggleRender renderToggle (bool highlighted)
{
    PaintableToggle toggle;
    // Same active colour as the editor gives its toggle, so the amber test below can find it.
    toggle.activeColour = accentColour;
    toggle.setSize (38, 14);

    juce::Image image (juce::Image::ARGB, 38, 14, true);
    {
        juce::Graphics g (image);
        // The braces end the Graphics before any pixel is read back.
        toggle.paintButton (g, highlighted, false);
    }

    ToggleRender result;
    // Column 0 at mid-height lies on the frame's left edge.
    result.frame = image.getPixelAt (0, 7);

    // Label pixels inside the frame, away from the middle where the halves meet.
    for (int y = 2; y < 12; ++y)
    {
        for (int x = 2; x < 36; ++x)
        {
            const auto c = image.getPixelAt (x, y);

            // Columns 17 to 20 are skipped so the seam counts for neither half, and faint pixels
            // below alpha 90 are ignored. The left half is then columns 2 to 16, the right half 21
            // to 35.
            if ((x >= 17 && x <= 20) || c.getAlpha() < 90)
                continue;

            const bool left = x < 19;

            // Red above 200 with blue below 120 counts as amber; red and blue within 20 of each
            // other, with red above 60, counts as grey.
            if (c.getRed() > 200 && c.getBlue() < 120)
                ++(left ? result.amberLeft : result.amberRight);
            else if (std::abs (c.getRed() - c.getBlue()) < 20 && c.getRed() > 60)
                ++(left ? result.greyLeft : result.greyRight);
        }
    }

    return result;
}

TEST (LanguageToggle, DrawsTheCurrentLanguageInTheActiveColour)
{
    // englishShown is what the drawing must show. It differs from english only when the language
    // is not loaded.
    struct Case { bool loaded; bool english; bool englishShown; };
    const Case cases[] = {
        { true, false, false },
        { true, true, true },
        { false, true, false }, // not settled yet: Swedish
    };

    for (const auto& c : cases)
    {
        // Restores the shared language at the end of each iteration, before the next case sets it.
        const ScopedLanguage language (c.loaded, c.english);
        const auto r = renderToggle (false);
        SCOPED_TRACE (juce::String ("loaded ") + (c.loaded ? "yes" : "no") + ", english " + (c.english ? "yes" : "no"));

        if (c.englishShown)
        {
            // More than 5 pixels are required so that a few stray edge pixels cannot satisfy the
            // check. The other half must hold no amber at all.
            EXPECT_GT (r.amberRight, 5);
            EXPECT_EQ (r.amberLeft, 0);
            EXPECT_GT (r.greyLeft, 5);
        }
        else
        {
            EXPECT_GT (r.amberLeft, 5);
            EXPECT_EQ (r.amberRight, 0);
            EXPECT_GT (r.greyRight, 5);
        }
    }
}

TEST (LanguageToggle, FrameColourFollowsTheMouse)
{
    const auto idle = renderToggle (false).frame;
    EXPECT_EQ (idle.getARGB(), 0xff34383bu);

    const auto hover = renderToggle (true).frame;
    // Hovering gives the frame the accent colour at reduced alpha, 178 of 255, about 0.7. The
    // small tolerances absorb rounding in blending.
    EXPECT_NEAR (hover.getAlpha(), 178, 2);
    EXPECT_NEAR (hover.getRed(), accentColour.getRed(), 3);
    EXPECT_NEAR (hover.getGreen(), accentColour.getGreen(), 3);
    EXPECT_NEAR (hover.getBlue(), accentColour.getBlue(), 3);
}
} // namespace
