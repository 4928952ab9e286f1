// The undo history of BaseProcessor: whole-sound snapshots, message thread only.
#include "processor/BaseProcessor.h"

#include "processor/StateIds.h"

namespace ambient
{
namespace
{
constexpr size_t maxHistoryEntries = 100;
constexpr double matchTolerance = 0.00001;

// Two absent children agree, but an absent child never agrees with a present one.
bool childrenAgree (const juce::ValueTree& a, const juce::ValueTree& b)
{
    if (! a.isValid() && ! b.isValid())
        return true;
    if (a == b)
        return true;
    return a.isValid() && b.isValid() && a.isEquivalentTo (b);
}

// False while no MessageManager exists, so no snapshot is taken then.
bool onMessageThread()
{
    auto* manager = juce::MessageManager::getInstanceWithoutCreating();
    return manager != nullptr && manager->isThisTheMessageThread();
}
} // namespace

bool BaseProcessor::statesMatch (const juce::ValueTree& stored, const juce::ValueTree& fresh)
{
    const auto& extraType = stateIds::extra;
    const auto& varyType = stateIds::vary;
    const auto& id = stateIds::id;
    const auto& value = stateIds::value;

    if (! childrenAgree (stored.getChildWithName (extraType), fresh.getChildWithName (extraType)))
        return false;
    if (! childrenAgree (stored.getChildWithName (varyType), fresh.getChildWithName (varyType)))
        return false;

    int matched = 0;
    for (const auto& c : stored)
    {
        if (! c.hasProperty (id))
            continue;

        const auto d = fresh.getChildWithProperty (id, c.getProperty (id));
        if (! d.isValid())
            return false;

        // A missing value reads as 0 on either side.
        const auto va = static_cast<double> (c.getProperty (value, 0.0));
        const auto vb = static_cast<double> (d.getProperty (value, 0.0));
        if (std::abs (va - vb) > juce::jmax (std::abs (va), 1.0) * matchTolerance)
            return false;

        ++matched;
    }

    // The count catches entries in fresh that stored lacks, which the loop above cannot see.
    int withId = 0;
    for (const auto& d : fresh)
        if (d.hasProperty (id))
            ++withId;

    return matched == withId;
}

void BaseProcessor::pushUndoState()
{
    // Off the message thread nothing is recorded, so the history is touched from one thread only.
    if (! onMessageThread())
        return;

    auto snapshot = captureState();

    // A snapshot matching the current entry is dropped, so repeated pushes of the same sound add
    // no entries.
    if (historyIndex >= 0 && statesMatch (history[static_cast<size_t> (historyIndex)], snapshot))
        return;

    // Discards the redo entries past the current one; with an index of -1 this empties the
    // history.
    history.resize (static_cast<size_t> (historyIndex + 1));
    history.push_back (snapshot);

    // At 101 entries the oldest goes; the index is then set to the last entry, 99.
    if (history.size() > maxHistoryEntries)
        history.erase (history.begin());

    historyIndex = static_cast<int> (history.size()) - 1;
}

void BaseProcessor::undoable (const std::function<void()>& action)
{
    pushUndoState();
    action();
    endUndoableStep();
}

void BaseProcessor::endUndoableStep()
{
    pushUndoState();
    sendChangeMessage();
    markStateEdited();
}

void BaseProcessor::undo()
{
    // Records edits made since the last snapshot, so they can be redone: history [A] at index 0
    // with live sound B becomes [A, B] at 1, and undo then returns to A.
    pushUndoState();

    if (historyIndex > 0)
    {
        --historyIndex;
        applyState (history[static_cast<size_t> (historyIndex)]);
        markStateEdited();
    }

    sendChangeMessage();
}

void BaseProcessor::redo()
{
    if (canRedo())
    {
        ++historyIndex;
        applyState (history[static_cast<size_t> (historyIndex)]);
        markStateEdited();
    }

    sendChangeMessage();
}

bool BaseProcessor::canUndo() const
{
    if (historyIndex > 0)
        return true;

    // At the first entry, undo is still possible when the live sound differs from it, because
    // undo's own push would add that sound; the const_cast is needed because captureState is not
    // const.
    return historyIndex == 0 && ! statesMatch (history[0], const_cast<BaseProcessor*> (this)->captureState());
}

bool BaseProcessor::canRedo() const
{
    return historyIndex >= 0 && historyIndex < static_cast<int> (history.size()) - 1;
}

void BaseProcessor::resetHistory()
{
    // Leaves one entry, the current sound, at index 0, or none when called off the message thread.
    history.clear();
    historyIndex = -1;
    pushUndoState();
    sendChangeMessage();
}
} // namespace ambient
