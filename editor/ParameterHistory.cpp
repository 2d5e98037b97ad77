// The page's undo history: snapshots of the sound's parameters, with a single
// line of redo that a new change after going back cuts off.

#include "OmbrekPanel.h"

#include "OmbrekProcessor.h"

void OmbrekPanel::pushHistory()
{
    HistoryEntry snapshot {};
    for (size_t k = 0; k < historyParameterIds.size(); ++k)
    {
        auto* parameter = processor.parameters.getParameter (historyParameterIds[k]);
        snapshot[k] = parameter != nullptr ? parameter->getValue() : 0.0f;
    }

    if (historyIndex >= 0)
    {
        const auto current = (size_t) historyIndex;

        // Compared with the current entry, not the newest: after going back, an
        // unchanged sound keeps the entries ahead of it. Exact float equality on
        // purpose (a NaN never matches).
        if (current < history.size() && history[current] == snapshot)
            return;

        if (current + 1 < history.size())
            history.erase (history.begin() + (std::ptrdiff_t) current + 1, history.end());
    }

    history.push_back (snapshot);

    if (history.size() > (size_t) maxHistoryEntries)
        history.erase (history.begin());

    historyIndex = (int) history.size() - 1;
}

void OmbrekPanel::recallHistory (int index)
{
    if (index < 0 || (size_t) index >= history.size())
        return;

    historyIndex = index;

    // Copy first: the writes notify listeners that could reach back into the page.
    const HistoryEntry entry = history[(size_t) index];

    // The stored normalised values go back unsnapped, each in its own gesture,
    // even where nothing changed.
    for (size_t k = 0; k < historyParameterIds.size(); ++k)
    {
        if (auto* parameter = processor.parameters.getParameter (historyParameterIds[k]))
        {
            parameter->beginChangeGesture();
            parameter->setValueNotifyingHost (entry[k]);
            parameter->endChangeGesture();
        }
    }
}
