#include "Knob.h"

#include "OmbrekLookAndFeel.h"
#include "Palette.h"
#include "TextTable.h"

Knob* makeKnob (juce::Component& page,
                juce::AudioProcessorValueTreeState& parameters,
                juce::LookAndFeel& lookAndFeel,
                std::vector<std::unique_ptr<Knob>>& knobs,
                const char* parameterId,
                const juce::String& caption,
                juce::uint32 accent,
                bool big)
{
    auto knob = std::make_unique<Knob>();
    auto& slider = knob->slider;
    auto& label = knob->caption;

    // Both would inherit it from the page; set explicitly so the value box
    // below is created by it even before the slider joins the page.
    slider.setLookAndFeel (&lookAndFeel);
    label.setLookAndFeel (&lookAndFeel);

    // Before the style and text box: the value box the look-and-feel creates
    // must already see "big".
    slider.getProperties().set ("accent", (juce::int64) accent);
    slider.getProperties().set ("big", big);

    slider.setSliderStyle (juce::Slider::RotaryHorizontalVerticalDrag);
    slider.setTextBoxStyle (juce::Slider::TextBoxBelow, false, 110, big ? 22 : 18);
    // 270 degrees from the lower left over the top to the lower right.
    slider.setRotaryParameters (juce::MathConstants<float>::pi * 1.25f,
                                juce::MathConstants<float>::pi * 2.75f,
                                true);
    // The attachment switches it back on with the parameter's default.
    slider.setDoubleClickReturnValue (false, 0.0);
    page.addAndMakeVisible (slider);

    label.setText (caption, juce::dontSendNotification);
    label.setFont (makeFont (big ? 15.0f : 11.0f, juce::Font::bold, big ? 0.18f : 0.14f));
    label.setColour (juce::Label::textColourId, big ? textWhite : textGrey);
    label.setJustificationType (juce::Justification::centred);
    // Clicks on the caption go to the page behind it.
    label.setInterceptsMouseClicks (false, false);
    page.addAndMakeVisible (label);

    knob->attachment = std::make_unique<juce::AudioProcessorValueTreeState::SliderAttachment> (
        parameters, parameterId, slider);

    knobs.push_back (std::move (knob));
    return knobs.back().get();
}

void makeCombo (juce::Component& page,
                juce::AudioProcessorValueTreeState& parameters,
                juce::ComboBox& box,
                const char* parameterId,
                std::unique_ptr<juce::AudioProcessorValueTreeState::ComboBoxAttachment>& attachment,
                const char* tooltip)
{
    // Items first, so the attachment selects the current choice at once:
    // item k (from 0) stands for choice k.
    if (auto* choice = dynamic_cast<juce::AudioParameterChoice*> (parameters.getParameter (parameterId)))
        box.addItemList (choice->choices, 1);

    box.setTooltip (translate (tooltip));

    attachment = std::make_unique<juce::AudioProcessorValueTreeState::ComboBoxAttachment> (
        parameters, parameterId, box);

    page.addAndMakeVisible (box);
}
