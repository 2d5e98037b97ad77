/*
 * Checks the Swedish-to-English text table, the translate function that reads it, and
 * translateComponentTree run over a small JUCE component tree. The table tests require 130
 * distinct, non-empty Swedish keys, no English text that is also a key, and a single shared table
 * from buildTextTable. Each translate or tree test sets the language with a ScopedLanguage guard.
 * Only the flag pair (true, true) gives English here, and every other pair leaves texts as
 * written. The tree tests build their components in the fixture constructor, translate from the
 * root, and then dispatch pending messages before reading texts back.
 */
#include "LanguageTestSupport.h"
#include "TextTable.h"

#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>

namespace
{
//==============================================================================
TEST (TextTable, RowsAreCompleteUniqueAndNeverEnglishKeys)
{
    // Collects the keys seen so far; insert reports false for a key already present, so a repeated
    // Swedish text fails the check in the loop.
    std::set<std::string> swedish;

    for (const auto& row : textPairs)
    {
        // ASSERT rather than EXPECT, so a null pointer ends the test before strlen would read
        // through it.
        ASSERT_NE (row.swedish, nullptr);
        ASSERT_NE (row.english, nullptr);
        EXPECT_GT (std::strlen (row.swedish), 0u);
        EXPECT_GT (std::strlen (row.english), 0u);
        EXPECT_TRUE (swedish.insert (row.swedish).second) << "repeated key " << row.swedish;
    }

    // Since each insert above must succeed, the set size is also the row count, which pins the
    // table at 130 rows.
    EXPECT_EQ (swedish.size(), 130u);

    // An English text passed in again must come back as it is.
    for (const auto& row : textPairs)
        EXPECT_EQ (swedish.count (row.english), 0u) << row.english;

    // Comparing addresses proves that every call returns the same table object, and its size
    // matching 130 means no row was dropped while building it.
    const auto& table = buildTextTable();
    EXPECT_EQ (&table, &buildTextTable());
    EXPECT_EQ (table.size(), 130u);
}

// Spot checks the first and last rows and rows holding Å, Ä, Ö and the middle dot; STREQ compares
// bytes, so the literals here and the table must use the same encoding.
TEST (TextTable, RowsAtBothEndsAndWithSwedishLetters)
{
    struct Row { size_t index; const char* swedish; const char* english; };
    const Row rows[] = {
        { 0, "KARTAN", "THE MAP" },
        { 3, "TRÄBLOCK", "WOODBLOCK" },
        { 14, "STÄNGT RÖR", "CLOSED PIPE" },
        { 28, "dub · ett enda ping", "dub · a single ping" },
        { 65, "OMBREK spelar själv i Bitwigs takt. Av: bara MIDI in.", "OMBREK plays by itself in your DAW's tempo. Off: MIDI in only." },
        { 89, "HISTORIK · ÅNGRA", "HISTORY · UNDO" },
        { 129, "Spridning", "Spread" },
    };

    for (const auto& row : rows)
    {
        EXPECT_STREQ (textPairs[row.index].swedish, row.swedish) << row.index;
        EXPECT_STREQ (textPairs[row.index].english, row.english) << row.index;
    }
}

//==============================================================================
TEST (Translate, SwedishLeavesEveryTextAlone)
{
    // Swedish current, and English chosen but not yet settled by an editor.
    for (const auto& flags : { std::pair { true, false }, std::pair { false, true }, std::pair { false, false } })
    {
        // A new guard is made on each pass, so each flag pair is tested on its own.
        const ScopedLanguage language (flags.first, flags.second);

        for (const auto& row : textPairs)
        {
            // Both overloads, raw char pointer and juce::String, must return the key unchanged;
            // utf8 turns the bytes into a juce::String so non-ASCII keys compare as the same
            // characters.
            EXPECT_EQ (::translate (row.swedish), utf8 (row.swedish));
            EXPECT_EQ (::translate (utf8 (row.swedish)), utf8 (row.swedish));
        }
    }
}

TEST (Translate, EnglishGivesEveryRowItsText)
{
    // The one flag pair that switches translation to English.
    const ScopedLanguage language (true, true);

    for (const auto& row : textPairs)
    {
        // Every key, in either overload, must map to its own row's English text.
        EXPECT_EQ (::translate (utf8 (row.swedish)), utf8 (row.english)) << row.swedish;
        EXPECT_EQ (::translate (row.swedish), utf8 (row.english)) << row.swedish;
    }
}

TEST (Translate, EnglishCases)
{
    const ScopedLanguage language (true, true);

    // Lookup trims surrounding whitespace and puts it back afterwards, matches case-sensitively on
    // the whole text, and passes through anything without a row, including empty and
    // whitespace-only input.
    struct Case { const char* in; const char* out; };
    const Case cases[] = {
        { "KARTAN", "THE MAP" },
        { "Täthet ", "Density " },                  // trailing blank kept
        { " / 8 SLAG SPELAS", " / 8 HITS PLAY" },   // leading blank kept
        { "TÄTHET · ", "DENSITY · " },
        { "  STEN\t\n", "  STONE\t\n" },            // any whitespace, both sides
        { "TON", "TONE" },                          // case counts
        { "Ton", "Pitch" },
        { "ton", "ton" },
        { "KLANG", "TONE" },                        // two rows, one English text
        { "KANAL 3", "KANAL 3" },                   // composed texts are not looked into
        { "KANAL", "CHANNEL" },
        { "THE MAP", "THE MAP" },                   // already English
        { "MARIMBA", "MARIMBA" },                   // same in both languages: no row
        { "   ", "   " },                           // whitespace only
        { "\t", "\t" },
        { "", "" },
    };

    for (const auto& c : cases)
    {
        EXPECT_EQ (::translate (utf8 (c.in)), utf8 (c.out)) << '"' << c.in << '"';
        EXPECT_EQ (::translate (c.in), utf8 (c.out)) << '"' << c.in << '"';
    }

    // A null char pointer must give an empty juce::String.
    EXPECT_EQ (::translate (static_cast<const char*> (nullptr)), juce::String());
}

//==============================================================================
// A small page: a button, a label, two combo boxes (one selected, one not),
// a slider showing a value text, nested one level down.
struct TranslateComponentTree : public ::testing::Test, private juce::ComboBox::Listener
{
    // Builds root holding the button and inner, and inner holding the label, both combo boxes and
    // the slider, so translation has to recurse one level to reach most texts.
    TranslateComponentTree()
    {
        root.setSize (400, 300);
        root.addAndMakeVisible (button);
        root.addAndMakeVisible (inner);
        inner.addAndMakeVisible (label);
        inner.addAndMakeVisible (selectedBox);
        inner.addAndMakeVisible (emptyBox);
        inner.addAndMakeVisible (slider);

        // Every text set here has a table row, so English mode must replace each one.
        button.setButtonText ("KAST");
        button.setTooltip (utf8 ("Nytt ljud, alltid inom genren"));
        label.setText (utf8 ("FRÖ"), juce::dontSendNotification);
        label.setTooltip (utf8 ("Dubbelklicka och skriv ett frö för att hämta tillbaka ett kast"));

        // Both boxes get the same items, a heading and a separator; MARIMBA has no row, so it must
        // come through unchanged.
        for (auto* box : { &selectedBox, &emptyBox })
        {
            box->addSectionHeading ("SLAGET");
            box->addItem ("KARTAN", 1);
            box->addItem ("STEN", 2);
            box->addSeparator();
            box->addItem ("MARIMBA", 3);
            box->addItem (utf8 ("TRÄ"), 4);
            box->setTextWhenNothingSelected ("Kropp");
            box->setTextWhenNoChoicesAvailable ("Slag");
            box->setTooltip ("Sekvensens takt");
            // Registers this fixture so that any change message from translation shows up in
            // changeMessages.
            box->addListener (this);
        }

        // Only selectedBox gets a selection, and without a notification, so changeMessages starts
        // at 0 and emptyBox keeps id 0.
        selectedBox.setSelectedId (4, juce::dontSendNotification);

        slider.setSliderStyle (juce::Slider::RotaryHorizontalVerticalDrag);
        slider.setTextBoxStyle (juce::Slider::TextBoxBelow, false, 60, 16);
        slider.setRange (0.0, 1.0);
        // Returns the same Swedish text for any value, so the slider's value box always shows a
        // known key; updateText pushes it into the box now.
        slider.textFromValueFunction = [] (double) { return juce::String::fromUTF8 ("TRÄ"); };
        slider.setValue (0.5, juce::dontSendNotification);
        slider.updateText();
        slider.setTooltip ("Tryck");
        slider.setBounds (0, 0, 80, 100);
    }

    // Counts every change message either box sends; the English test requires it to stay 0.
    void comboBoxChanged (juce::ComboBox*) override { ++changeMessages; }

    // Finds the slider's value text box as the first Label among its children, or nullptr if none
    // exists, which the tests check before dereferencing.
    juce::Label* sliderValueBox()
    {
        for (auto* child : slider.getChildren())
            if (auto* l = dynamic_cast<juce::Label*> (child))
                return l;
        return nullptr;
    }

    // Walks the box's root popup menu and keeps only section-header texts, which the item
    // accessors do not count (four items are expected alongside one heading).
    static juce::StringArray sectionHeadings (juce::ComboBox& box)
    {
        juce::StringArray headings;
        for (juce::PopupMenu::MenuItemIterator it (*box.getRootMenu()); it.next();)
            if (it.getItem().isSectionHeader)
                headings.add (it.getItem().text);
        return headings;
    }

    juce::Component root, inner;
    juce::TextButton button;
    juce::Label label;
    juce::ComboBox selectedBox, emptyBox;
    juce::Slider slider;
    int changeMessages = 0;
};

TEST_F (TranslateComponentTree, SwedishChangesNothing)
{
    const ScopedLanguage language (true, false);
    // Dispatching afterwards lets any queued combo box notification arrive, so a stray change
    // message would be caught.
    translateComponentTree (&root);
    dispatchPendingMessages();

    EXPECT_EQ (button.getButtonText(), "KAST");
    EXPECT_EQ (label.getText(), utf8 ("FRÖ"));
    EXPECT_EQ (selectedBox.getItemText (0), "KARTAN");
    EXPECT_EQ (selectedBox.getText(), utf8 ("TRÄ"));
    EXPECT_EQ (emptyBox.getTextWhenNothingSelected(), "Kropp");
    EXPECT_EQ (slider.getTooltip(), "Tryck");
    ASSERT_NE (sliderValueBox(), nullptr);
    EXPECT_EQ (sliderValueBox()->getText(), utf8 ("TRÄ"));
}

TEST_F (TranslateComponentTree, EnglishReplacesTextsThroughTheWholeTree)
{
    const ScopedLanguage language (true, true);
    translateComponentTree (&root);
    dispatchPendingMessages();

    EXPECT_EQ (button.getButtonText(), "ROLL");
    EXPECT_EQ (button.getTooltip(), "A new sound, always within the genre");
    EXPECT_EQ (label.getText(), "SEED");
    EXPECT_EQ (label.getTooltip(), "Double-click and type a seed to bring back a roll");
    EXPECT_EQ (slider.getTooltip(), "Pressure");
    ASSERT_NE (sliderValueBox(), nullptr);
    EXPECT_EQ (sliderValueBox()->getText(), "WOOD");

    for (auto* box : { &selectedBox, &emptyBox })
    {
        ASSERT_EQ (box->getNumItems(), 4);
        EXPECT_EQ (box->getItemText (0), "THE MAP");
        EXPECT_EQ (box->getItemText (1), "STONE");
        EXPECT_EQ (box->getItemText (2), "MARIMBA");
        EXPECT_EQ (box->getItemText (3), "WOOD");
        // The translated item keeps its original id, so selections stored by id still point at it.
        EXPECT_EQ (box->getItemId (3), 4);
        EXPECT_EQ (box->getTextWhenNothingSelected(), "Body");
        EXPECT_EQ (box->getTextWhenNoChoicesAvailable(), "Hits");
        EXPECT_EQ (box->getTooltip(), "The sequence rate");
        // Headings are not items and stay as written.
        EXPECT_EQ (sectionHeadings (*box), juce::StringArray ("SLAGET"));
    }

    // The selection survives, now showing its English text, and nobody is told.
    EXPECT_EQ (selectedBox.getSelectedId(), 4);
    // The box's displayed text follows the translated item for the still-selected id 4.
    EXPECT_EQ (selectedBox.getText(), "WOOD");
    EXPECT_EQ (emptyBox.getSelectedId(), 0);
    // With no selection, the box's own text stays empty even though its nothing-selected text was
    // translated.
    EXPECT_EQ (emptyBox.getText(), "");
    EXPECT_EQ (changeMessages, 0);
}

TEST_F (TranslateComponentTree, EnglishChosenButNotSettledChangesNothing)
{
    const ScopedLanguage language (false, true);
    translateComponentTree (&root);

    // No message dispatch is needed here because the texts are checked to be unchanged.
    EXPECT_EQ (button.getButtonText(), "KAST");
    EXPECT_EQ (selectedBox.getItemText (0), "KARTAN");
}
} // namespace
