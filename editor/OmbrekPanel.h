#pragma once

// The editor's single page: every control of the plug-in window, bound to the
// processor's parameters, laid out at fixed page coordinates and refreshed by
// a 33 ms timer. A page is built whole and thrown away whole (every language
// switch builds a new one), so the constructor is the one place where widgets
// are made, bound and wired.

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <memory>
#include <vector>

#include "DiceButton.h"
#include "Knob.h"
#include "OmbrekLookAndFeel.h"
#include "PanelButton.h"
#include "ParameterHistory.h"
#include "PartialsView.h"
#include "Randomiser.h"
#include "RingView.h"
#include "XYPad.h"

class OmbrekProcessor;

// Tests reach the page's members through a specialisation of this template on
// a tag type of their own, so each test file has its own accessor and the page
// keeps its members private.
template <typename Tag>
struct OmbrekPanelAccess;

class OmbrekPanel : public juce::Component,
                    public juce::Timer
{
public:
    explicit OmbrekPanel(OmbrekProcessor&);
    ~OmbrekPanel() override;

    void paint(juce::Graphics&) override;
    void resized() override;
    void timerCallback() override;

    // --- Randomiser (defined in Randomiser.cpp) -------------------------------
    // One host gesture: snap to the parameter's legal values, normalise, set.
    void setParameterValue(const juce::String& parameterId, float value);
    // The parameter's current value in its own units.
    float getParameterValue(const juce::String& parameterId) const;
    // Moves the normalised value by a random amount within +-amount.
    void jitterParameter(const juce::String& parameterId, float amount);
    // 0 with probability zeroChance, otherwise a value in [0, scale).
    float rollWithChance(float zeroChance, float scale);
    void rollSequencer();
    void rollSound(bool withMaterial);
    void nudge();
    // A value between the bounds mixed by the corner weights of the map point.
    float cornerRange(const CornerBounds& bounds, juce::Random& generator, const CornerWeights& weights) const;
    // A "scale" choice 0..3, drawn by the tuning preferences of the map point.
    int pickScale(juce::Random& generator, const CornerWeights& weights) const;
    void rollFromSeed(int seed);
    void rollSection(int section);

    // --- Parameter history (defined in ParameterHistory.cpp) ------------------
    void pushHistory();
    void recallHistory(int index);

private:
    template <typename Tag>
    friend struct OmbrekPanelAccess;

    // Layout helpers (PanelLayout.cpp).
    void placeKnobColumn(Knob* first, Knob* second, Knob* third, int top);
    void placeKnob(Knob* knob, juce::Rectangle<int> area, int extraHeight);

    // Painting helpers (PanelPaint.cpp).
    void drawHeading(juce::Graphics&, const juce::String& text, int x, int y) const;
    void drawReadout(juce::Graphics&, const juce::String& text, int x, int y, int width) const;
    void drawCaption(juce::Graphics&, const juce::String& text, int x, int y, int width,
                     juce::Justification justification) const;

    // --- Action callbacks (defined in PanelActions.cpp) ------------------------
    void knockClicked();
    void soundDiceClicked();
    void sequenceDiceClicked();
    void padChanged();
    void rollClicked();
    void nudgeClicked();
    void lockClicked(int index);
    void densityClicked(int index);
    void historyClicked(int index);
    void seedEditorShown();
    void seedTextChanged();
    void presetChosen();
    void sectionDiceClicked(int section);

    // Members in this order: construction follows it, and teardown (its reverse)
    // relies on the look-and-feel outliving every widget and on every attachment
    // going before the widget it binds.
    OmbrekProcessor& processor;
    OmbrekLookAndFeel lookAndFeel;

    std::vector<std::unique_ptr<Knob>> knobs;
    Knob* hammerKnob = nullptr;
    Knob* hardnessKnob = nullptr;
    Knob* snapKnob = nullptr;
    Knob* scaleKnob = nullptr;
    Knob* driftKnob = nullptr;
    Knob* lrKnob = nullptr;
    Knob* octaveKnob = nullptr;
    Knob* outputKnob = nullptr;
    Knob* gateKnob = nullptr;
    Knob* materialKnob = nullptr;
    Knob* dustKnob = nullptr;
    Knob* slapKnob = nullptr;
    Knob* decayKnob = nullptr;
    Knob* thumpKnob = nullptr;
    Knob* tailKnob = nullptr;
    Knob* floorKnob = nullptr;
    Knob* voicesKnob = nullptr;
    Knob* wanderKnob = nullptr;
    Knob* seqstepsaKnob = nullptr;
    Knob* seqhitsaKnob = nullptr;
    Knob* seqrotKnob = nullptr;
    Knob* seqstepsbKnob = nullptr;
    Knob* seqhitsbKnob = nullptr;
    Knob* seqskewKnob = nullptr;
    Knob* seqnoteKnob = nullptr;
    Knob* seqspreadKnob = nullptr;

    juce::ComboBox bodyBox, exciterBox, seqrateBox;
    std::unique_ptr<juce::AudioProcessorValueTreeState::ComboBoxAttachment> bodyAttachment, exciterAttachment,
        seqrateAttachment;

    PanelButton playButton;
    std::unique_ptr<juce::AudioProcessorValueTreeState::ButtonAttachment> seqonAttachment;
    PanelButton knockButton;
    DiceButton soundDice;
    DiceButton sequenceDice;
    RingView ringView;
    std::unique_ptr<XYPad> xyPad;
    PartialsView partialsView;
    PanelButton rollButton;
    PanelButton nudgeButton;
    std::array<std::unique_ptr<PanelButton>, 3> lockButtons;
    std::array<std::unique_ptr<PanelButton>, 8> densityButtons;
    std::array<std::unique_ptr<PanelButton>, 8> historyButtons;
    juce::Label seedField;
    juce::TooltipWindow tooltipWindow;
    juce::ComboBox presetBox;
    juce::ComboBox channelBox;
    std::unique_ptr<juce::AudioProcessorValueTreeState::ComboBoxAttachment> channelAttachment;
    std::array<DiceButton, 3> sectionDice;
    std::vector<HistoryEntry> history;
    int historyIndex = -1;
    int lastHitCount = 0;
    juce::Random random;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(OmbrekPanel)
};
