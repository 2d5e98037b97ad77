#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// The page's dark amber look for the framework widgets it uses: rotary knobs
// and their value boxes, combo boxes and their menus, labels and text editors.
// Knob sliders may carry two properties: "accent" (ARGB int) and "big" (bool).
class OmbrekLookAndFeel : public juce::LookAndFeel_V4
{
public:
    OmbrekLookAndFeel();
    ~OmbrekLookAndFeel() override;

    juce::Font getPopupMenuFont() override;

    void drawComboBox (juce::Graphics& g, int width, int height, bool isButtonDown,
                       int buttonX, int buttonY, int buttonW, int buttonH,
                       juce::ComboBox& box) override;
    juce::Font getComboBoxFont (juce::ComboBox& box) override;

    void drawRotarySlider (juce::Graphics& g, int x, int y, int width, int height,
                           float sliderPos, float rotaryStartAngle, float rotaryEndAngle,
                           juce::Slider& slider) override;
    juce::Label* createSliderTextBox (juce::Slider& slider) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (OmbrekLookAndFeel)
};

// The default typeface at a height with style flags (0 plain, 1 bold); the
// extra kerning is applied only when it is not 0.
juce::Font makeFont (float height, int styleFlags = juce::Font::plain, float extraKerning = 0.0f);

// The default monospaced typeface at a height, bold.
juce::Font monospacedFont (float height);
