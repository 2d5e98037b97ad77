#include "FuzzFramework.h"

#include <juce_events/juce_events.h>

namespace
{
// Exists only to make the framework's shutdown list come into being.
struct ShutdownListAnchor final : juce::DeletedAtShutdown
{
};
} // namespace

void startFuzzFramework()
{
    // The initialiser lives until the process exits. Its teardown deletes the
    // framework's shutdown list entries, and that list is a function-local
    // static of the framework: created after the initialiser (by the first
    // timer a processor starts), it would be destroyed first, and the teardown
    // would free its storage a second time. Creating the list here, before the
    // initialiser, makes it outlive the teardown.
    delete new ShutdownListAnchor();
    static juce::ScopedJuceInitialiser_GUI framework;
}
