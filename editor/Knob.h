#pragma once

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>
#include <vector>

// One rotary knob of the page: the slider, the caption above it and the
// attachment binding the slider to a parameter. The attachment is declared
// last so that it goes first, while the slider still exists. Knobs are made
// only by makeKnob and never copied or moved: the attachment, the page's
// named pointers and the page's children refer to them by address.
struct Knob
{
    juce::Slider slider;
    juce::Label caption;
    std::unique_ptr<juce::AudioProcessorValueTreeState::SliderAttachment> attachment;
};

// Makes a knob for parameterId on the page: the slider gets the page's
// look-and-feel, the component properties "accent" (ARGB, as a 64-bit
// integer) and "big", the rotary style, a 110-pixel value box (18 high, 22
// when big), a 270-degree arc without wrap-around and, through its
// attachment, the parameter's range, value text and double-click default.
// caption is the Swedish caption. The knob is appended to knobs,
// which owns it; the returned pointer stays valid while knobs lives.
// An ID the parameter tree lacks leaves the knob unbound.
Knob* makeKnob (juce::Component& page,
                juce::AudioProcessorValueTreeState& parameters,
                juce::LookAndFeel& lookAndFeel,
                std::vector<std::unique_ptr<Knob>>& knobs,
                const char* parameterId,
                const juce::String& caption,
                juce::uint32 accent,
                bool big);

// Fills box with the choices of the choice parameter parameterId (ids 1..n),
// sets its tooltip to the translated Swedish tooltip (UTF-8; null for none),
// binds it through a fresh attachment stored in attachment (replacing any
// held before) and adds it to the page.
void makeCombo (juce::Component& page,
                juce::AudioProcessorValueTreeState& parameters,
                juce::ComboBox& box,
                const char* parameterId,
                std::unique_ptr<juce::AudioProcessorValueTreeState::ComboBoxAttachment>& attachment,
                const char* tooltip);
