/*
 * Holds the table of factory programs and lets the host list, name and select them by index. Each
 * entry has a UTF-8 name, an integer and sixteen values in the order given in the comment below.
 * The values are in each parameter's own units, such as a choice index or a seed number, not in
 * the normalised 0 to 1 range. Selecting a program stores its index and then writes each value to
 * the parameter whose ID sits at the same position in programParameterIds. Each value is written
 * through setParameterInGesture, which converts it to the normalised range and reports it to the
 * host.
 */
#include "FactoryPrograms.h"

#include "OmbrekProcessor.h"

// Values: mapx, mapy, hammer, hardness, snap, scale (choice index), drift, lr,
// material, dust, slap, decay, density, seed, octave, gate.
const std::array<FactoryProgram, 40> factoryPrograms { {
    { "Källarping", 0, { 0.08f, 0.12f, 0.3f, 0.55f, 0.15f, 2.0f, 0.05f, 0.1f, 0.25f, 0.25f, 0.15f, 0.14f, 1.0f, 4471.0f, 1.0f, 0.45f } }, // 0
    { "Kalkdamm", 0, { 0.03f, 0.02f, 0.11f, 0.64f, 0.04f, 0.0f, 0.02f, 0.18f, 0.01f, 0.36f, 0.11f, 0.21f, 0.62f, 1531.0f, 1.0f, 0.34f } }, // 1
    { "Ekokammare", 0, { 0.04f, 0.23f, 0.27f, 0.66f, 0.05f, 2.0f, 0.14f, 0.26f, 0.23f, 0.2f, 0.35f, 0.31f, 0.62f, 2707.0f, 2.0f, 0.31f } }, // 2
    { "Tunnelpuls", 0, { 0.26f, 0.11f, 0.06f, 0.72f, 0.43f, 0.0f, 0.26f, 0.13f, 0.42f, 0.34f, 0.38f, 0.23f, 0.62f, 5185.0f, 1.0f, 0.49f } }, // 3
    { "Torrdocka", 0, { 0.03f, 0.04f, 0.39f, 0.33f, 0.25f, 0.0f, 0.07f, 0.11f, 0.34f, 0.4f, 0.25f, 0.15f, 0.75f, 9572.0f, 1.0f, 0.48f } }, // 4
    { "Betongrör", 0, { 0.02f, 0.1f, 0.25f, 0.55f, 0.04f, 0.0f, 0.1f, 0.17f, 0.36f, 0.3f, 0.21f, 0.17f, 0.5f, 2239.0f, 1.0f, 0.43f } }, // 5
    { "Pumprum", 0, { 0.1f, 0.02f, 0.09f, 0.62f, 0.17f, 2.0f, 0.03f, 0.02f, 0.27f, 0.22f, 0.13f, 0.3f, 0.5f, 3764.0f, 1.0f, 0.29f } }, // 6
    { "Nattbuss", 0, { 0.03f, 0.04f, 0.43f, 0.53f, 0.25f, 2.0f, 0.04f, 0.08f, 0.18f, 0.38f, 0.27f, 0.04f, 0.62f, 8698.0f, 1.0f, 0.5f } }, // 7
    { "Blyhylla", 0, { 0.09f, 0.29f, 0.07f, 0.7f, 0.04f, 2.0f, 0.06f, 0.07f, 0.08f, 0.16f, 0.17f, 0.26f, 0.75f, 8916.0f, 1.0f, 0.52f } }, // 8
    { "Svältkost", 0, { 0.35f, 0.35f, 0.3f, 0.6f, 0.2f, 1.0f, 0.3f, 0.3f, 0.4f, 0.5f, 0.5f, 0.3f, 0.25f, 8086.0f, 1.0f, 0.4f } }, // 9
    { "Snubbelsteg", 1, { 0.9f, 0.1f, 0.45f, 0.5f, 0.55f, 1.0f, 0.6f, 0.35f, 0.35f, 0.7f, 0.55f, 0.28f, 0.75f, 1313.0f, 1.0f, 0.2f } }, // 10
    { "Klonkkontakt", 1, { 0.96f, 0.25f, 0.47f, 0.82f, 0.41f, 2.0f, 0.3f, 0.56f, 0.61f, 0.45f, 0.56f, 0.21f, 0.75f, 2544.0f, 1.0f, 0.21f } }, // 11
    { "Lös Planka", 1, { 0.9f, 0.17f, 0.35f, 0.34f, 0.58f, 2.0f, 0.39f, 0.36f, 0.34f, 0.62f, 0.25f, 0.35f, 0.5f, 4375.0f, 1.0f, 0.44f } }, // 12
    { "Fel Fot", 1, { 0.96f, 0.02f, 0.14f, 0.83f, 0.6f, 2.0f, 0.49f, 0.21f, 0.21f, 0.82f, 0.61f, 0.41f, 0.38f, 5518.0f, 1.0f, 0.41f } }, // 13
    { "Vinglig Trappa", 1, { 0.9f, 0.07f, 0.25f, 0.88f, 0.45f, 1.0f, 0.48f, 0.34f, 0.18f, 0.66f, 0.66f, 0.41f, 0.62f, 7178.0f, 1.0f, 0.31f } }, // 14
    { "Skev Stege", 1, { 0.72f, 0.21f, 0.1f, 0.52f, 0.2f, 3.0f, 0.45f, 0.43f, 0.51f, 0.49f, 0.51f, 0.26f, 0.38f, 7505.0f, 1.0f, 0.38f } }, // 15
    { "Kortslutning", 1, { 0.95f, 0.11f, 0.74f, 0.87f, 0.66f, 2.0f, 0.53f, 0.33f, 0.52f, 0.52f, 0.32f, 0.34f, 0.62f, 9580.0f, 1.0f, 0.29f } }, // 16
    { "Trasig Klocka", 1, { 0.9f, 0.05f, 0.93f, 0.3f, 0.39f, 2.0f, 0.41f, 0.29f, 0.25f, 0.72f, 0.6f, 0.43f, 0.62f, 2750.0f, 1.0f, 0.3f } }, // 17
    { "Hickan", 1, { 0.9f, 0.08f, 0.27f, 0.57f, 0.55f, 1.0f, 0.53f, 0.51f, 0.17f, 0.55f, 0.6f, 0.24f, 0.75f, 8612.0f, 1.0f, 0.22f } }, // 18
    { "Grusväg", 1, { 0.97f, 0.37f, 0.81f, 0.8f, 0.35f, 1.0f, 0.37f, 0.46f, 0.7f, 0.45f, 0.56f, 0.28f, 0.38f, 2969.0f, 2.0f, 0.35f } }, // 19
    { "Fyllpinne", 2, { 0.08f, 0.9f, 0.1f, 0.4f, 0.3f, 2.0f, 0.25f, 0.25f, 0.12f, 0.4f, 0.65f, 0.32f, 0.9f, 2207.0f, 1.0f, 0.3f } }, // 20
    { "Bambucistern", 2, { 0.3f, 0.7f, 0.15f, 0.5f, 0.25f, 2.0f, 0.15f, 0.3f, 0.2f, 0.35f, 0.45f, 0.45f, 0.85f, 3355.0f, 1.0f, 0.35f } }, // 21
    { "Glasdroppe", 2, { 0.45f, 0.85f, 0.6f, 0.7f, 0.4f, 2.0f, 0.2f, 0.4f, 0.95f, 0.15f, 0.35f, 0.38f, 0.7f, 7070.0f, 2.0f, 0.35f } }, // 22
    { "Marimbakällare", 2, { 0.08f, 0.89f, 0.13f, 0.33f, 0.46f, 3.0f, 0.2f, 0.24f, 0.16f, 0.38f, 0.36f, 0.35f, 0.5f, 5673.0f, 1.0f, 0.28f } }, // 23
    { "Vattenränna", 2, { 0.11f, 0.91f, 0.08f, 0.5f, 0.24f, 2.0f, 0.23f, 0.12f, 0.07f, 0.43f, 0.63f, 0.28f, 0.75f, 4130.0f, 1.0f, 0.25f } }, // 24
    { "Korkskruv", 2, { 0.08f, 0.98f, 0.21f, 0.5f, 0.31f, 2.0f, 0.21f, 0.28f, 0.26f, 0.33f, 0.45f, 0.31f, 0.75f, 6247.0f, 1.0f, 0.26f } }, // 25
    { "Tumpiano", 2, { 0.28f, 0.9f, 0.31f, 0.45f, 0.22f, 1.0f, 0.18f, 0.4f, 0.46f, 0.41f, 0.29f, 0.44f, 0.62f, 4320.0f, 1.0f, 0.3f } }, // 26
    { "Ölback", 2, { 0.12f, 0.97f, 0.23f, 0.54f, 0.1f, 3.0f, 0.14f, 0.3f, 0.3f, 0.22f, 0.59f, 0.3f, 0.5f, 8474.0f, 1.0f, 0.24f } }, // 27
    { "Trätofflor", 2, { 0.14f, 0.93f, 0.22f, 0.58f, 0.28f, 2.0f, 0.23f, 0.24f, 0.26f, 0.51f, 0.49f, 0.3f, 0.5f, 2328.0f, 2.0f, 0.34f } }, // 28
    { "Regnränna", 2, { 0.08f, 0.91f, 0.17f, 0.61f, 0.45f, 3.0f, 0.31f, 0.29f, 0.15f, 0.55f, 0.46f, 0.38f, 0.62f, 7173.0f, 1.0f, 0.29f } }, // 29
    { "Kall Kolv", 3, { 0.92f, 0.9f, 0.66f, 0.85f, 0.08f, 3.0f, 0.02f, 0.55f, 0.85f, 0.2f, 0.05f, 0.2f, 1.0f, 9001.0f, 1.0f, 0.6f } }, // 30
    { "Relä i Mörker", 3, { 0.7f, 0.55f, 0.5f, 0.8f, 0.1f, 0.0f, 0.05f, 0.7f, 0.7f, 0.3f, 0.2f, 0.1f, 1.0f, 5120.0f, 1.0f, 0.55f } }, // 31
    { "Operationssal", 3, { 0.98f, 0.88f, 0.71f, 0.61f, 0.2f, 3.0f, 0.05f, 0.33f, 0.55f, 0.18f, 0.15f, 0.21f, 0.62f, 6248.0f, 1.0f, 0.68f } }, // 32
    { "Hydraulik", 3, { 0.92f, 0.89f, 0.69f, 0.6f, 0.26f, 3.0f, 0.05f, 0.47f, 0.9f, 0.22f, 0.09f, 0.14f, 0.5f, 6133.0f, 1.0f, 0.6f } }, // 33
    { "Vakuumventil", 3, { 0.85f, 0.97f, 0.53f, 0.56f, 0.26f, 3.0f, 0.06f, 0.4f, 0.54f, 0.09f, 0.08f, 0.27f, 0.75f, 2025.0f, 2.0f, 0.55f } }, // 34
    { "Klockverk", 3, { 0.97f, 0.86f, 0.57f, 0.93f, 0.13f, 1.0f, 0.14f, 0.47f, 0.72f, 0.36f, 0.06f, 0.14f, 0.5f, 9946.0f, 1.0f, 0.49f } }, // 35
    { "Plåttak", 3, { 0.78f, 0.89f, 0.63f, 0.57f, 0.3f, 2.0f, 0.14f, 0.6f, 0.58f, 0.37f, 0.21f, 0.37f, 0.75f, 3953.0f, 1.0f, 0.42f } }, // 36
    { "Kylrum", 3, { 0.88f, 0.82f, 0.38f, 0.57f, 0.18f, 3.0f, 0.16f, 0.58f, 0.75f, 0.09f, 0.26f, 0.36f, 0.75f, 5447.0f, 1.0f, 0.69f } }, // 37
    { "Ombrek 400V", 3, { 0.9f, 0.94f, 0.62f, 0.95f, 0.24f, 0.0f, 0.09f, 0.58f, 0.9f, 0.33f, 0.13f, 0.15f, 0.5f, 3849.0f, 2.0f, 0.38f } }, // 38
    { "Termostat", 3, { 0.98f, 0.98f, 0.55f, 0.91f, 0.14f, 1.0f, 0.03f, 0.7f, 0.67f, 0.35f, 0.09f, 0.22f, 0.88f, 2730.0f, 1.0f, 0.65f } }, // 39
} };

// The host sees as many programs as numFactoryPrograms reports, and the same bound guards
// setCurrentProgram and getProgramName.
int OmbrekProcessor::getNumPrograms()
{
    return numFactoryPrograms();
}

int OmbrekProcessor::getCurrentProgram()
{
    // Reads the index through load(), which pairs with the assignment in setCurrentProgram, and
    // returns whatever index was last accepted there.
    return currentProgram.load();
}

void OmbrekProcessor::setCurrentProgram (int index)
{
    // A negative index, or one at or beyond the program count, is ignored: neither the stored
    // index nor any parameter changes.
    if (! juce::isPositiveAndBelow (index, numFactoryPrograms()))
        return;

    // The index is stored before any parameter is written, so getCurrentProgram already returns
    // the new program while its values are still being applied.
    currentProgram = index;

    // One complete gesture per parameter, so the host records every change.
    const auto& program = factoryPrograms[static_cast<size_t> (index)];

    // Values are matched to IDs by position, so programParameterIds must list the parameters in
    // the same order as the value comment above. The loop runs over the ID list, so each program's
    // values array needs at least that many entries.
    for (size_t v = 0; v < programParameterIds.size(); ++v)
        setParameterInGesture (programParameterIds[v], program.values[v]);
}

const juce::String OmbrekProcessor::getProgramName (int index)
{
    // Returns an empty name for an out-of-range index, in the same way that setCurrentProgram
    // ignores one.
    if (! juce::isPositiveAndBelow (index, numFactoryPrograms()))
        return {};

    // The names contain non-ASCII letters such as å, ä and ö, stored as UTF-8 bytes, so they are
    // decoded with fromUTF8 rather than read as plain characters.
    return juce::String::fromUTF8 (factoryPrograms[static_cast<size_t> (index)].name);
}

void OmbrekProcessor::changeProgramName (int, const juce::String&)
{
    // Factory program names are fixed.
}

void OmbrekProcessor::setParameterInGesture (juce::StringRef parameterId, float value)
{
    // Looks up the parameter by its ID in the parameter tree.
    auto* parameter = parameters.getParameter (parameterId);

    // An ID with no matching parameter is skipped quietly, so that one value of the program is not
    // applied and the rest still are.
    if (parameter == nullptr)
        return;

    // The begin and end calls bracket the single set call, so the host records the change as one
    // separate automation gesture.
    parameter->beginChangeGesture();
    // convertTo0to1 maps the program's value from the parameter's own range to the normalised
    // range that setValueNotifyingHost expects. For example, the choice index 2.0 is stored as
    // that choice's normalised position, not as 2.0.
    parameter->setValueNotifyingHost (parameter->convertTo0to1 (value));
    parameter->endChangeGesture();
}
