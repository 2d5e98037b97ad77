// The knob and combo-box factories on a bare page bound to the plug-in's
// parameters.
#include <gtest/gtest.h>

#include "Knob.h"
#include "LanguageTestSupport.h"
#include "MouseTestSupport.h"
#include "OmbrekLookAndFeel.h"
#include "OmbrekProcessor.h"
#include "Palette.h"
#include "ProcessorTestSupport.h"

namespace
{
// A page holding a processor whose parameters the knobs bind to, a look-and-feel, a bare parent
// component and ownership of the knobs makeKnob creates.
struct Page
{
    // Clears the look-and-feel from each knob's slider and caption before any member is destroyed,
    // so no component still refers to lookAndFeel when it goes.
    ~Page()
    {
        for (auto& knob : knobs)
        {
            knob->slider.setLookAndFeel (nullptr);
            knob->caption.setLookAndFeel (nullptr);
        }
    }

    // The leading :: reaches the free helper, not this member, which would call itself.
    void setParameter (const char* id, float value) { ::setParameter (processor, id, value); }

    // Converts the parameter's normalised value back to its plain range for comparison with slider
    // values.
    float parameterValue (const char* id)
    {
        auto* parameter = processor.parameters.getParameter (id);
        return parameter->convertFrom0to1 (parameter->getValue());
    }

    // Declared first, so it outlives the knobs and their attachments, which are destroyed before
    // it in reverse order.
    OmbrekProcessor processor;
    OmbrekLookAndFeel lookAndFeel;
    juce::Component page;
    // Filled by makeKnob; the factory returns a raw pointer into this vector.
    std::vector<std::unique_ptr<Knob>> knobs;
};

// The slider's text box is a child Label; returns the first Label child, or nullptr if the slider
// has none.
juce::Label* valueBoxOf (juce::Slider& slider)
{
    for (auto* child : slider.getChildren())
        if (auto* label = dynamic_cast<juce::Label*> (child))
            return label;
    return nullptr;
}
} // namespace

// One big and one small knob, each with its expected look, layout and binding.
TEST (KnobFactory, BigAndSmallKnobs)
{
    struct KnobCase
    {
        const char* id;
        const char* caption;
        juce::uint32 accent;
        bool big;
        int boxHeight;
        float captionHeight, captionKerning;
        juce::Colour captionColour;
        float valueHeight;
        juce::Colour valueColour;
    };
    // A knob flagged big gets a taller value box, a larger caption and accent value text; the
    // small one gets smaller sizes and lighter colours.
    const KnobCase cases[] {
        { "material", "MATERIAL", 0xffffb23fu, true, 22, 15.0f, 0.18f, textWhite, 14.0f, accentColour },
        { "hardness", "HÅRDHET", 0xff9fd3e6u, false, 18, 11.0f, 0.14f, textGrey, 12.0f, textLight },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.id);
        Page p;
        const auto caption = juce::String::fromUTF8 (c.caption);
        // makeKnob adds the slider and caption to the page and appends the knob to p.knobs.
        Knob* knob = makeKnob (p.page, p.processor.parameters, p.lookAndFeel, p.knobs, c.id, caption, c.accent, c.big);

        ASSERT_EQ (p.knobs.size(), 1u);
        ASSERT_EQ (knob, p.knobs.back().get());
        auto& slider = knob->slider;
        auto& label = knob->caption;

        // Slider, then caption, on the page.
        ASSERT_EQ (p.page.getNumChildComponents(), 2);
        // The slider must be added before the caption, in that child order.
        EXPECT_EQ (p.page.getChildComponent (0), &slider);
        EXPECT_EQ (p.page.getChildComponent (1), &label);
        EXPECT_TRUE (slider.isVisible());
        EXPECT_TRUE (label.isVisible());
        EXPECT_EQ (&slider.getLookAndFeel(), &p.lookAndFeel);
        EXPECT_EQ (&label.getLookAndFeel(), &p.lookAndFeel);

        // The accent is stored as a component property; both sides are widened to int64 so the
        // unsigned colour compares exactly.
        EXPECT_EQ ((juce::int64) slider.getProperties()["accent"], (juce::int64) c.accent);
        EXPECT_EQ ((bool) slider.getProperties()["big"], c.big);

        EXPECT_EQ (slider.getSliderStyle(), juce::Slider::RotaryHorizontalVerticalDrag);
        EXPECT_EQ (slider.getTextBoxPosition(), juce::Slider::TextBoxBelow);
        EXPECT_TRUE (slider.isTextBoxEditable());
        EXPECT_EQ (slider.getTextBoxWidth(), 110);
        EXPECT_EQ (slider.getTextBoxHeight(), c.boxHeight);
        const auto rotary = slider.getRotaryParameters();
        // 1.25π to 2.75π, a 270-degree sweep, stopping at the ends rather than wrapping round.
        EXPECT_NEAR (rotary.startAngleRadians, 3.926991f, 1e-6f);
        EXPECT_NEAR (rotary.endAngleRadians, 8.639380f, 1e-6f);
        EXPECT_TRUE (rotary.stopAtEnd);

        // The value box was made after "big" was set, so it has the big look.
        auto* valueBox = valueBoxOf (slider);
        ASSERT_NE (valueBox, nullptr);
        // 14 for big and 12 for small, which shows the big flag was read when the box was made.
        EXPECT_FLOAT_EQ (valueBox->getFont().getHeight(), c.valueHeight);
        EXPECT_EQ (valueBox->findColour (juce::Label::textColourId), c.valueColour);
        // It shows the parameter's own value text.
        EXPECT_EQ (valueBox->getText(), p.processor.parameters.getParameter (c.id)->getCurrentValueAsText());

        // The caption carries no component name, only its text.
        EXPECT_EQ (label.getName(), juce::String());
        EXPECT_EQ (label.getText(), caption);
        EXPECT_FLOAT_EQ (label.getFont().getHeight(), c.captionHeight);
        EXPECT_TRUE (label.getFont().isBold());
        EXPECT_FLOAT_EQ (label.getFont().getExtraKerningFactor(), c.captionKerning);
        EXPECT_EQ (label.findColour (juce::Label::textColourId), c.captionColour);
        EXPECT_EQ (label.getJustificationType(), juce::Justification::centred);
        // Both start true so a call that left them unchanged would fail the checks below.
        bool self = true, children = true;
        label.getInterceptsMouseClicks (self, children);
        EXPECT_FALSE (self);
        EXPECT_FALSE (children);

        EXPECT_NE (knob->attachment, nullptr);
    }
}

// The caption does not intercept clicks, so a hit test over it finds the page while one over the
// slider finds the slider.
TEST (KnobFactory, CaptionLetsClicksThroughToThePage)
{
    Page p;
    p.page.setSize (200, 200);
    p.page.setVisible (true);
    Knob* knob = makeKnob (p.page, p.processor.parameters, p.lookAndFeel, p.knobs, "snap", "SNAP", 0xffffb23fu, false);
    knob->slider.setBounds (0, 60, 100, 100);
    knob->caption.setBounds (0, 0, 100, 20);
    EXPECT_EQ (p.page.getComponentAt (50, 10), &p.page);
    EXPECT_EQ (p.page.getComponentAt (50, 100), &knob->slider);
}

// Double-click and alt-click both reset the parameter to its default, converted to plain units for
// comparison.
TEST (KnobFactory, DoubleClickAndAltClickReturnToTheDefault)
{
    Page p;
    Knob* knob = makeKnob (p.page, p.processor.parameters, p.lookAndFeel, p.knobs, "hardness", "HÅRDHET", 0xffffb23fu, false);
    auto* parameter = p.processor.parameters.getParameter ("hardness");
    const float defaultValue = parameter->convertFrom0to1 (parameter->getDefaultValue());

    EXPECT_TRUE (knob->slider.isDoubleClickReturnEnabled());
    EXPECT_FLOAT_EQ ((float) knob->slider.getDoubleClickReturnValue(), defaultValue);

    const juce::Point<float> onTheKnob (10.0f, 10.0f);
    // Setting the parameter moves the slider through the attachment, and the slider works in plain
    // units, hence 0.1 on both sides.
    p.setParameter ("hardness", 0.1f);
    EXPECT_NEAR (knob->slider.getValue(), 0.1, 1e-6);
    // The handlers are called directly with synthetic events, so no window or real mouse is
    // needed.
    knob->slider.mouseDoubleClick (mouseEventAt (knob->slider, onTheKnob, juce::ModifierKeys::leftButtonModifier));
    EXPECT_FLOAT_EQ (p.parameterValue ("hardness"), defaultValue);

    p.setParameter ("hardness", 0.9f);
    const juce::ModifierKeys altClick (juce::ModifierKeys::altModifier | juce::ModifierKeys::leftButtonModifier);
    // A down-up pair with alt held, the same as a click, must also reset to the default.
    knob->slider.mouseDown (mouseEventAt (knob->slider, onTheKnob, altClick));
    knob->slider.mouseUp (mouseEventAt (knob->slider, onTheKnob, altClick));
    EXPECT_FLOAT_EQ (p.parameterValue ("hardness"), defaultValue);
}

// An unknown id still yields a knob added to the page, but with no binding.
TEST (KnobFactory, UnknownParameterLeavesTheKnobUnbound)
{
    Page p;
    Knob* knob = makeKnob (p.page, p.processor.parameters, p.lookAndFeel, p.knobs, "nosuchid", "X", 0xffffb23fu, false);
    ASSERT_NE (knob, nullptr);
    EXPECT_EQ (p.page.getNumChildComponents(), 2);
    // Nothing switched the double-click return back on, and moving the knob
    // changes no parameter.
    EXPECT_FALSE (knob->slider.isDoubleClickReturnEnabled());
    const float before = p.parameterValue ("hardness");
    // Moving the unbound knob to its maximum leaves an unrelated parameter where it was.
    knob->slider.setValue (knob->slider.getMaximum());
    EXPECT_FLOAT_EQ (p.parameterValue ("hardness"), before);
}

// Three choice parameters with item counts, tooltips and a starting choice; a null tooltip must
// leave the box with an empty tooltip.
TEST (ComboFactory, ItemsIdsSelectionAndTooltip)
{
    const ScopedLanguage swedishMode (true, false);
    struct ComboCase
    {
        const char* id;
        int items;
        const char* tooltip;
        int initialChoice;
    };
    const ComboCase cases[] {
        { "body", 25, "KROPP: vad som blir slaget på. KARTAN = hörnens övertoner som förut.", 7 },
        { "exciter", 10, "SLAG: hur kroppen sätts igång. HAMMARE = ratten till vänster.", 3 },
        { "seqrate", 6, nullptr, 5 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.id);
        Page p;
        // Set before the factory runs, so the test shows the box picks up the current choice at
        // once.
        p.setParameter (c.id, (float) c.initialChoice);
        juce::ComboBox box;
        std::unique_ptr<juce::AudioProcessorValueTreeState::ComboBoxAttachment> attachment;
        makeCombo (p.page, p.processor.parameters, box, c.id, attachment, c.tooltip);

        auto* choice = dynamic_cast<juce::AudioParameterChoice*> (p.processor.parameters.getParameter (c.id));
        ASSERT_NE (choice, nullptr);
        ASSERT_EQ (box.getNumItems(), c.items);
        for (int k = 0; k < c.items; ++k)
        {
            // Item ids are the choice index plus one, because id 0 is reserved for an empty
            // selection.
            EXPECT_EQ (box.getItemId (k), k + 1);
            EXPECT_EQ (box.getItemText (k), choice->choices[k]);
        }
        EXPECT_EQ (box.getTooltip(), c.tooltip != nullptr ? juce::String::fromUTF8 (c.tooltip) : juce::String());
        ASSERT_NE (attachment, nullptr);
        EXPECT_EQ (p.page.getChildComponent (0), &box);
        EXPECT_TRUE (box.isVisible());

        // The current choice shows at once; choosing item k sets choice k.
        EXPECT_EQ (box.getSelectedId(), c.initialChoice + 1);
        // The first, last and a middle item; synchronous notification makes the attachment write
        // the choice before the check.
        for (int k : { 0, c.items - 1, 2 })
        {
            box.setSelectedItemIndex (k, juce::sendNotificationSync);
            EXPECT_EQ (choice->getIndex(), k);
        }
    }
}

TEST (ComboFactory, TooltipIsTranslated)
{
    const ScopedLanguage englishMode (true, true);
    Page p;
    juce::ComboBox box;
    std::unique_ptr<juce::AudioProcessorValueTreeState::ComboBoxAttachment> attachment;
    // Passing the Swedish tooltip under English mode checks that the factory translates it.
    makeCombo (p.page, p.processor.parameters, box, "seqrate", attachment, "Sekvensens takt");
    EXPECT_EQ (box.getTooltip(), "The sequence rate");
    // The items keep the parameter's texts; the page translates them later.
    EXPECT_EQ (box.getItemText (0), "1/16");
}

// A non-choice parameter gives an empty box but still an attachment; a second call on the same box
// replaces the first binding.
TEST (ComboFactory, ReplacesAPreviousAttachmentAndIgnoresOtherParameterKinds)
{
    Page p;
    juce::ComboBox box;
    std::unique_ptr<juce::AudioProcessorValueTreeState::ComboBoxAttachment> attachment;
    makeCombo (p.page, p.processor.parameters, box, "hardness", attachment, nullptr);
    EXPECT_EQ (box.getNumItems(), 0);
    ASSERT_NE (attachment, nullptr);

    // Emptied before rebinding, so the count of 6 afterwards is just seqrate's items.
    box.clear (juce::dontSendNotification);
    makeCombo (p.page, p.processor.parameters, box, "seqrate", attachment, "Sekvensens takt");
    ASSERT_NE (attachment, nullptr);
    EXPECT_EQ (box.getNumItems(), 6);

    // Only the new binding is left: a choice moves "seqrate", not "hardness".
    const float hardness = p.parameterValue ("hardness");
    box.setSelectedItemIndex (4, juce::sendNotificationSync);
    // Choice 4 lands in "seqrate" while "hardness" keeps its value, so the old attachment no
    // longer writes.
    EXPECT_EQ (dynamic_cast<juce::AudioParameterChoice*> (p.processor.parameters.getParameter ("seqrate"))->getIndex(), 4);
    EXPECT_FLOAT_EQ (p.parameterValue ("hardness"), hardness);
}
