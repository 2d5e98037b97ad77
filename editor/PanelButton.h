#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// How a PanelButton draws itself.
enum class PanelButtonStyle : int
{
    action = 0,          // filled accent button
    outline = 1,         // accent outline button
    toggle = 2,          // drawn from its toggle state
    densitySegment = 3,  // text-less density segment, lit or not
    historySlot = 4      // history slot: current (lit) and/or filled (exists)
};

// A text button of the page drawn in one of the PanelButtonStyles. It only
// draws: clicks, toggling and tooltips are the framework button's. The text
// is translated at paint time, so a Swedish text shows in English when
// English is active.
class PanelButton : public juce::Button
{
public:
    PanelButton (const juce::String& buttonText, PanelButtonStyle buttonStyle);
    ~PanelButton() override;

    // Density segment: the segment is on. History slot: the current entry.
    bool lit = false;
    // History slot: the slot holds an entry.
    bool exists = false;
    // A PanelButtonStyle value; anything outside 0..4 draws nothing.
    int style = 0;

protected:
    void paintButton (juce::Graphics& g, bool highlighted, bool down) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PanelButton)
};
