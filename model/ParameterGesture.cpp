/*
 * Holds a user edit across its parts: construction gathers the live, distinct held parameters,
 * opens the transaction, snapshots start values and begins each gesture. end() records and ends
 * every gesture begun, held and joined, once only, guarded by a flag so the destructor after an
 * explicit end() does nothing. A file-wide atomic pointer names the gesture whose run() is active;
 * OpenScope swaps it in and restores the earlier one, and parameterChanging() lets a changing
 * parameter join it only on the message thread.
 */
#include "model/ParameterGesture.h"

#include "model/Parameter.h"
#include "model/VEXOHistory.h"

#include <atomic>

namespace
{
    // The edit whose run() is under way on the message thread. Parameters also change on
    // the audio thread (host automation): they read the pointer there, but never follow it.
    std::atomic<ParameterGesture*> openGesture { nullptr };

    bool contains (const ParameterGesture::Parameters& list, const Parameter& p)
    {
        for (auto& ref : list)
            if (ref.get() == &p)
                return true;
        return false;
    }
}

ParameterGesture::ParameterGesture (VEXOHistory* h, const juce::String& transactionName, const Parameters& parameters)
    : history (h)
{
    for (auto& ref : parameters)
        if (auto* p = ref.get(); p != nullptr && ! contains (held, *p))
            held.add (p);

    if (h != nullptr && transactionName.isNotEmpty())
        h->beginNewTransaction (transactionName);

    storeStartValues();
    for (auto& ref : held)
        ref->beginGesture();
}

ParameterGesture::~ParameterGesture()
{
    end();
}

VEXOHistory* ParameterGesture::getHistory() const
{
    return history.get();
}

void ParameterGesture::storeStartValues()
{
    for (auto& ref : held)
        if (auto* p = ref.get())
            p->storeStartValue();
}

void ParameterGesture::record()
{
    for (auto& ref : held)
        if (auto* p = ref.get())
            p->recordParameterUndo (history.get(), {});
}

void ParameterGesture::end()
{
    if (ended)
        return;
    ended = true;

    record();
    // Only held parameters are recorded above; joined ones just end their gesture here, since they
    // leave their own undo step.
    for (auto* list : { &held, &joined })
        for (auto& ref : *list)
            if (auto* p = ref.get())
                p->endGesture();
}

void ParameterGesture::join (Parameter& p)
{
    if (! ended && ! contains (held, p) && ! contains (joined, p))
    {
        joined.add (&p);
        p.beginGesture();
    }
}

void ParameterGesture::parameterChanging (Parameter& p)
{
    if (auto* open = openGesture.load (std::memory_order_relaxed))
        if (juce::MessageManager::existsAndIsCurrentThread())
            open->join (p);
}

ParameterGesture::OpenScope::OpenScope (ParameterGesture& gesture)
    : previous (openGesture.exchange (&gesture, std::memory_order_relaxed))
{
}

ParameterGesture::OpenScope::~OpenScope()
{
    openGesture.store (previous, std::memory_order_relaxed);
}
