// What the page's action widgets do when clicked: dice, seed buttons, locks,
// density segments, history slots, the seed field and the program list.

#include "OmbrekPanel.h"

#include "OmbrekProcessor.h"

void OmbrekPanel::knockClicked()
{
    rollSound (true);
}

void OmbrekPanel::soundDiceClicked()
{
    rollSound (false);
}

void OmbrekPanel::sequenceDiceClicked()
{
    rollSequencer();
}

void OmbrekPanel::padChanged()
{
    pushHistory();
}

void OmbrekPanel::rollClicked()
{
    // Always four digits, so the number shown in the seed field is easy to note.
    rollFromSeed (random.nextInt (9000) + 1000);
}

void OmbrekPanel::nudgeClicked()
{
    nudge();
}

void OmbrekPanel::lockClicked (int index)
{
    if (index < 0 || index >= (int) lockButtons.size())
        return;

    // The button has already flipped its toggle state; the tree keeps it with the saved state.
    const bool on = lockButtons[(size_t) index]->getToggleState();
    processor.parameters.state.setProperty (juce::Identifier ("lock" + juce::String (index)), on, nullptr);

    xyPad->locked = lockButtons[1]->getToggleState();
    xyPad->repaint();
}

void OmbrekPanel::densityClicked (int index)
{
    // The segments set density directly, whatever the rhythm lock says.
    setParameterValue ("density", (float) (index + 1) * 0.125f);
    pushHistory();
}

void OmbrekPanel::historyClicked (int index)
{
    recallHistory (index);
}

void OmbrekPanel::seedEditorShown()
{
    auto* editor = seedField.getCurrentTextEditor();
    if (editor == nullptr)
        return;

    editor->setInputRestrictions (4, "0123456789");
    // Plain digits, without the "#" and leading zeros of the field's display.
    editor->setText (juce::String (juce::roundToInt (getParameterValue ("seed"))), false);
    editor->selectAll();
}

void OmbrekPanel::seedTextChanged()
{
    auto digits = seedField.getText().retainCharacters ("0123456789");
    if (digits.isEmpty())
        return;

    // Leading zeros are harmless ("0042" is 42); any longer number is above the
    // range and would overflow the integer read, so it clamps without reading.
    digits = digits.trimCharactersAtStart ("0");
    const int seed = digits.length() > 4 ? 9999 : juce::jlimit (0, 9999, digits.getIntValue());
    rollFromSeed (seed);
}

void OmbrekPanel::presetChosen()
{
    const int id = presetBox.getSelectedId();
    if (id <= 0)
        return;

    processor.setCurrentProgram (id - 1);
    pushHistory();
}

void OmbrekPanel::sectionDiceClicked (int section)
{
    rollSection (section);
}
