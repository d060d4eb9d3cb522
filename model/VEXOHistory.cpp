#include "model/VEXOHistory.h"

#include "model/HistorySource.h"
#include "model/TrashList.h"

VEXOHistory::VEXOHistory (juce::CriticalSection* lock)
    : juce::UndoManager (30000, 30),
      lockPointer (lock != nullptr ? lock : &ownLock),
      trash (std::make_unique<TrashList>())
{
}

VEXOHistory::~VEXOHistory()
{
    // The trash and the items in it go before the undo manager deletes its actions.
    trash.reset();
}

VEXOHistory* VEXOHistory::findHistory (juce::Component* component)
{
    if (component != nullptr)
        for (auto* c = component->getParentComponent(); c != nullptr; c = c->getParentComponent())
            if (auto* source = dynamic_cast<HistorySource*> (c))
                return source->getHistory();

    return nullptr;
}

VEXOHistory* VEXOHistory::beginTransactionFor (const juce::String& name, juce::Component* component)
{
    auto* history = findHistory (component);

    if (history != nullptr)
        history->beginNewTransaction (name);

    return history;
}

void VEXOHistory::beginNewTransaction (const juce::String& name)
{
    juce::UndoManager::beginNewTransaction (name);
}

void VEXOHistory::clearHistory()
{
    clearUndoHistory();
    trash->deleteAllItems();
}

// juce::UndoManager reports a step that failed (and made it forget everything) as done.
// A successful undo leaves that step to redo, a successful redo leaves it to undo.
bool VEXOHistory::undo()
{
    return juce::UndoManager::undo() && canRedo();
}

bool VEXOHistory::redo()
{
    return juce::UndoManager::redo() && canUndo();
}
