#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>

#include "LanguageButton.h"

class OmbrekProcessor;
class OmbrekPanel;

// The plug-in window: a fixed 1400 x 720 editor holding one page and the
// language toggle above the page title. Switching the language rebuilds the
// page whole, in the new language.
class OmbrekEditor : public juce::AudioProcessorEditor
{
public:
    explicit OmbrekEditor (OmbrekProcessor& owner);
    ~OmbrekEditor() override;

    void paint (juce::Graphics& g) override;
    void resized() override;

    // Replaces the page with a new one in the current language.
    void rebuildPanel();

    // The toggle's click: flips the process-wide language, stores it in the
    // settings file and queues a rebuild of this editor's page.
    void toggleLanguage();

private:
    OmbrekProcessor& processorRef;
    std::unique_ptr<OmbrekPanel> panel;
    sprak::Knapp languageButton;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (OmbrekEditor)
};
