#include "OmbrekEditor.h"

#include "LanguageSettings.h"
#include "OmbrekPanel.h"
#include "OmbrekProcessor.h"
#include "Palette.h"
#include "TextTable.h"

OmbrekEditor::OmbrekEditor (OmbrekProcessor& owner)
    : juce::AudioProcessorEditor (owner), processorRef (owner)
{
    // Each editor settles the language for the whole process when it opens.
    languageIsEnglish() = loadLanguageIsEnglish();
    languageLoaded = true;

    rebuildPanel();

    languageButton.activeColour = accentColour;
    languageButton.onClick = [this] { toggleLanguage(); };
    addAndMakeVisible (languageButton); // after the page, so it lies in front

    setSize (1400, 720);
}

// Members go in reverse order: the toggle, then the page, then the base.
OmbrekEditor::~OmbrekEditor() = default;

void OmbrekEditor::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (0xff121314u));
}

void OmbrekEditor::resized()
{
    if (panel != nullptr)
        panel->setBounds (0, 0, getWidth(), getHeight());

    languageButton.setBounds (208, 26, 38, 14);
}

void OmbrekEditor::rebuildPanel()
{
    // The old page goes before the new one is built: no two pages ever share the parameters.
    panel.reset();
    panel = std::make_unique<OmbrekPanel> (processorRef);

    translateComponentTree (panel.get());
    addAndMakeVisible (*panel);

    languageButton.toFront (false);
    languageButton.repaint();

    if (getWidth() > 0)
        resized();
}

void OmbrekEditor::toggleLanguage()
{
    const bool english = ! (languageLoaded && languageIsEnglish());
    languageIsEnglish() = english;
    languageLoaded = true;

    storeLanguage (english);

    // Rebuilding inside the click would delete the page while it may still be
    // handling the mouse; the host may also close the editor before this runs.
    juce::MessageManager::callAsync ([editor = juce::Component::SafePointer<OmbrekEditor> (this)]
    {
        if (editor != nullptr)
            editor->rebuildPanel();
    });
}
