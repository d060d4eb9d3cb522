#pragma once

#include <juce_data_structures/juce_data_structures.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

class TrashList;

/** The undo history of one plug-in instance: an undo manager of named transactions (at most
    30000 units, never fewer than the last 30 transactions) that also owns the trash, where
    items removed with undo wait until the history is cleared. Views find it by walking up
    to the nearest HistorySource. Message thread only. */
class VEXOHistory : public juce::UndoManager
{
public:
    /** `lock` is the frame's processing lock, or null for a lock of the history's own. */
    explicit VEXOHistory (juce::CriticalSection* lock = nullptr);
    ~VEXOHistory() override;

    /** The history of the nearest HistorySource above the component (the component itself
        is not asked), even when that source names none; null without one. */
    static VEXOHistory* findHistory (juce::Component* component);

    /** findHistory, then opens the named transaction on the history found; returns it. */
    static VEXOHistory* beginTransactionFor (const juce::String& name, juce::Component* component);

    using juce::UndoManager::beginNewTransaction;
    void beginNewTransaction (const juce::String& name);

    /** Forgets every transaction, then deletes every item in the trash. */
    void clearHistory();

    /** Undoes the latest transaction; false when there is none or a step of it failed (its
        object is gone), in which case every transaction is forgotten. */
    bool undo();

    /** Performs the next transaction again; false as for undo. */
    bool redo();

    TrashList* getTrashList() const { return trash.get(); }

    /** The lock given at construction, or the history's own. */
    juce::CriticalSection& getLock() const { return *lockPointer; }

private:
    juce::CriticalSection ownLock;
    juce::CriticalSection* lockPointer;
    std::unique_ptr<TrashList> trash;

    JUCE_DECLARE_WEAK_REFERENCEABLE (VEXOHistory)
};
