#pragma once

// Shared by the randomiser, history and page-action tests: a processor with a
// page built on it (no window), a recorder of every parameter write the host
// would see, and a synthetic mouse click for the page's buttons.

#include <gtest/gtest.h>

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "OmbrekPanel.h"
#include "OmbrekProcessor.h"
#include "MouseTestSupport.h"

namespace behaviour_test
{
struct Tag
{
};
} // namespace behaviour_test

template <>
struct OmbrekPanelAccess<behaviour_test::Tag>
{
    static std::vector<HistoryEntry>& history (OmbrekPanel& p) { return p.history; }
    static int historyIndex (OmbrekPanel& p) { return p.historyIndex; }
    static juce::Random& random (OmbrekPanel& p) { return p.random; }
    static PanelButton& lock (OmbrekPanel& p, int i) { return *p.lockButtons[(size_t) i]; }
    static PanelButton& density (OmbrekPanel& p, int i) { return *p.densityButtons[(size_t) i]; }
    static PanelButton& slot (OmbrekPanel& p, int i) { return *p.historyButtons[(size_t) i]; }
    static PanelButton& knock (OmbrekPanel& p) { return p.knockButton; }
    static PanelButton& roll (OmbrekPanel& p) { return p.rollButton; }
    static PanelButton& nudge (OmbrekPanel& p) { return p.nudgeButton; }
    static DiceButton& soundDice (OmbrekPanel& p) { return p.soundDice; }
    static DiceButton& sequenceDice (OmbrekPanel& p) { return p.sequenceDice; }
    static DiceButton& sectionDice (OmbrekPanel& p, int k) { return p.sectionDice[(size_t) k]; }
    static XYPad& pad (OmbrekPanel& p) { return *p.xyPad; }
    static juce::Label& seedField (OmbrekPanel& p) { return p.seedField; }
    static juce::ComboBox& presetBox (OmbrekPanel& p) { return p.presetBox; }
};

namespace behaviour_test
{
using Access = OmbrekPanelAccess<Tag>;

// Every begin, set and end the host receives, in order, by parameter ID.
struct WriteRecorder : juce::AudioProcessorListener
{
    explicit WriteRecorder (juce::AudioProcessor& p) : processor (p) { processor.addListener (this); }
    ~WriteRecorder() override { processor.removeListener (this); }

    void audioProcessorParameterChanged (juce::AudioProcessor*, int index, float) override
    {
        events.push_back ("set " + idOf (index));
    }
    void audioProcessorParameterChangeGestureBegin (juce::AudioProcessor*, int index) override
    {
        events.push_back ("begin " + idOf (index));
    }
    void audioProcessorParameterChangeGestureEnd (juce::AudioProcessor*, int index) override
    {
        events.push_back ("end " + idOf (index));
    }
    void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override {}

    // The IDs that were set, in order.
    std::vector<std::string> writtenIds() const
    {
        std::vector<std::string> ids;
        for (const auto& e : events)
            if (e.rfind ("set ", 0) == 0)
                ids.push_back (e.substr (4));
        return ids;
    }

    // True when every set sits alone inside a begin and an end of its own parameter.
    bool eachWriteInItsOwnGesture() const
    {
        if (events.size() % 3 != 0)
            return false;
        for (size_t i = 0; i < events.size(); i += 3)
        {
            const auto id = events[i].substr (events[i].find (' ') + 1);
            if (events[i] != "begin " + id || events[i + 1] != "set " + id || events[i + 2] != "end " + id)
                return false;
        }
        return true;
    }

    void clear() { events.clear(); }

    std::string idOf (int index) const
    {
        if (auto* withId = dynamic_cast<juce::AudioProcessorParameterWithID*> (processor.getParameters()[index]))
            return withId->paramID.toStdString();
        return "#" + std::to_string (index);
    }

    juce::AudioProcessor& processor;
    std::vector<std::string> events;
};

// A left click on a component: press and release at its centre, as the
// framework delivers them, so toggling buttons flip before their onClick.
inline void click (juce::Component& component, juce::Point<float> at)
{
    component.mouseDown (mouseEventAt (component, at, juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier)));
    component.mouseUp (mouseEventAt (component, at));
}

inline void click (juce::Component& component)
{
    click (component, component.getLocalBounds().toFloat().getCentre());
}

class PageTest : public ::testing::Test
{
protected:
    void SetUp() override { page = std::make_unique<OmbrekPanel> (processor); }
    void TearDown() override { page.reset(); }

    float value (const char* id) const { return page->getParameterValue (id); }
    float normalised (const char* id) const { return processor.parameters.getParameter (id)->getValue(); }

    std::vector<HistoryEntry>& history() { return Access::history (*page); }
    int historyIndex() { return Access::historyIndex (*page); }

    void setLocks (bool sound, bool map, bool rhythm)
    {
        Access::lock (*page, 0).setToggleState (sound, juce::dontSendNotification);
        Access::lock (*page, 1).setToggleState (map, juce::dontSendNotification);
        Access::lock (*page, 2).setToggleState (rhythm, juce::dontSendNotification);
    }

    OmbrekProcessor processor;
    std::unique_ptr<OmbrekPanel> page;
};

// The parameters each page operation writes, in the order it writes them
// (nudge and roll with every lock off).
namespace writes
{
inline std::vector<std::string> joined (std::vector<std::string> a, const std::vector<std::string>& b)
{
    a.insert (a.end(), b.begin(), b.end());
    return a;
}

inline const std::vector<std::string> soundKnobs { "hammer", "hardness", "snap", "drift",
                                                   "lr",     "material", "dust", "decay" };

// "KNACK!": the sound die with the material, hardness, decay and floor knobs.
inline const std::vector<std::string> knock { "body",     "exciter",  "thump", "tail", "wander",
                                              "material", "hardness", "decay", "floor" };
inline const std::vector<std::string> soundDie { "body", "exciter", "thump", "tail", "wander" };
inline const std::vector<std::string> sequenceDie { "seqstepsa", "seqhitsa", "seqrot",  "seqstepsb",
                                                    "seqhitsb",  "seqrate",  "seqskew", "seqspread" };
inline const std::vector<std::string> sectionDie[3] { { "hammer", "hardness", "snap" },
                                                      { "scale", "drift", "lr" },
                                                      { "material", "dust", "slap", "decay" } };
inline const std::vector<std::string> nudge = joined (joined ({ "mapx", "mapy" }, soundKnobs), { "slap", "seed" });
inline const std::vector<std::string> roll =
    joined (joined ({ "mapx", "mapy" }, soundKnobs), { "scale", "slap", "density", "seed" });
} // namespace writes

// The parameters that no roll, nudge or seed may ever touch.
inline const std::vector<std::string> neverRolledIds { "output", "kicknote", "channel", "seqon",
                                                       "octave", "gate",     "voices",  "seqnote" };

} // namespace behaviour_test
