/*
 * Exposes the preset list's factory presets as host programs. The constructor copies the file
 * paths and names once and listens to the list, so that each change recomputes the current index.
 * A choice is checked against the list, then applied on the message thread in one of three ways:
 * directly when that thread holds the lock, through the pending slot and an async update from a
 * real-time thread, and otherwise by a blocking call onto the message thread. Applying stores the
 * index and hands the list the menu item for that file, together with the history.
 */
#include "frame/FactoryPrograms.h"

#include "model/PresetListBase.h"
#include "model/VEXOHistory.h"

#include <pthread.h>
#include <sched.h>

FactoryPrograms::FactoryPrograms (PresetListBase& l, VEXOHistory* h)
    : list (&l), history (h)
{
    l.listFactoryPresets (files, names);
    l.addChangeListener (this);
    // This seeds `current` before any host asks, because the listener fires only on later changes.
    refreshCurrent();
}

FactoryPrograms::~FactoryPrograms()
{
    // A queued choice is cancelled before the listener is removed, so it cannot be applied during
    // destruction.
    cancelPendingUpdate();
    if (auto* l = list.get())
        l->removeChangeListener (this);
}

bool FactoryPrograms::isRealtimeThread() noexcept
{
    int policy = SCHED_OTHER;
    sched_param parameters {};
    // Only FIFO and round-robin count as real-time, and a failed query counts as not real-time.
    return pthread_getschedparam (pthread_self(), &policy, &parameters) == 0
        && (policy == SCHED_FIFO || policy == SCHED_RR);
}

int FactoryPrograms::getCurrent()
{
    // The list is read only with the message lock held. Other threads get the last stored value.
    if (juce::MessageManager::existsAndIsLockedByCurrentThread())
        refreshCurrent();
    return current.load (std::memory_order_relaxed);
}

void FactoryPrograms::refreshCurrent()
{
    if (auto* l = list.get())
        current.store (juce::jmax (0, files.indexOf (l->getLastFile().getFullPathName())), std::memory_order_relaxed);
}

void FactoryPrograms::choose (int index)
{
    if (! juce::isPositiveAndBelow (index, files.size()))
        return;

    if (juce::MessageManager::existsAndIsLockedByCurrentThread())
    {
        apply (index);
        return;
    }

    if (isRealtimeThread())
    {
        // Only the latest choice survives: a second call before the update runs overwrites the
        // first.
        pending.store (index, std::memory_order_relaxed);
        triggerAsyncUpdate();
        return;
    }

    // On the message thread itself, waiting for it: the wrappers then tell the host of the
    // changed values at once, as they do for the preset bar's.
    struct Choice
    {
        FactoryPrograms& programs;
        int index;
    } choice { *this, index };
    // `choice` lives on this stack frame, which stays valid because the call returns only after
    // the function has run.
    juce::MessageManager::getInstance()->callFunctionOnMessageThread ([] (void* data) -> void*
    {
        auto& c = *static_cast<Choice*> (data);
        c.programs.apply (c.index);
        return nullptr;
    }, &choice);
}

void FactoryPrograms::handleAsyncUpdate()
{
    // The exchange takes the choice and clears it in one step, so each pending choice is applied
    // once.
    if (const int index = pending.exchange (-1, std::memory_order_relaxed); index >= 0)
        apply (index);
}

void FactoryPrograms::apply (int index)
{
    auto* l = list.get();
    if (l == nullptr)
        return;

    // The preset menu's own path: its item for this file, chosen with the frame's history.
    current.store (index, std::memory_order_relaxed);
    // The list gets index + 1 as the menu item, so program 0 is item 1.
    l->presetChosenFromMenu (index + 1, files, history.get());
}
