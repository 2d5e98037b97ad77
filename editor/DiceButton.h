#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// A small square button showing the five-pip face of a die. It carries its
// own translated tooltip; what a click does is wired by the page.
class DiceButton : public juce::Button
{
public:
    DiceButton();

protected:
    void paintButton (juce::Graphics& g, bool highlighted, bool down) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DiceButton)
};
