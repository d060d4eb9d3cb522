#pragma once

#include <juce_core/juce_core.h>

class Parameter;
class VEXOHistory;

/** Told when the user takes hold of a parameter and lets go of it again, so that a host
    writing automation in touch or latch mode knows while the control is held. The calls
    come in pairs, on the message thread; a parameter that two edits hold at once is held
    once (see Parameter::beginGesture). */
class ParameterGestureListener
{
public:
    virtual ~ParameterGestureListener() = default;
    virtual void parameterGestureBegan (Parameter& parameter) = 0;
    virtual void parameterGestureEnded (Parameter& parameter) = 0;
};

/** One user edit of parameters as the host and the undo history see it: a drag from press
    to release, a click, a run of wheel notches, a typed value, a menu choice, a preset load.

    Made, it opens the edit's undo transaction (when it has a name and finds a history),
    stores the start value of every parameter it holds and begins their gestures. record()
    adds one undo entry for each held parameter that moved since its start value; ending the
    edit (end() or destruction) records once more and ends every gesture it began, so that an
    edit cut short (its control deleted mid-drag) still leaves its step and lets go.

    A parameter that changes while run() runs a function for the edit joins it: its gesture
    begins before anyone hears of the change and ends with the edit. Such a parameter records
    its own undo step (a preset load records its reads). Message thread only. */
class ParameterGesture
{
public:
    using Parameters = juce::Array<juce::WeakReference<Parameter>>;

    ParameterGesture (VEXOHistory* history, const juce::String& transactionName, const Parameters& held = {});
    ~ParameterGesture();

    /** The history given at construction, or null once it is gone. */
    VEXOHistory* getHistory() const;

    /** Takes the present values of the held parameters as the old side of their next entries. */
    void storeStartValues();
    /** One undo entry for each held parameter whose value moved since its start value. */
    void record();
    /** Records, then ends every gesture this edit began; later calls do nothing. */
    void end();

    /** Runs f with this edit open: a parameter that changes meanwhile joins the edit. */
    template <typename Fn>
    void run (Fn&& f)
    {
        const OpenScope scope (*this);
        f();
    }

    /** Called by every parameter before it tells anyone of a new value: on the message
        thread, inside run(), the parameter joins the open edit. */
    static void parameterChanging (Parameter& parameter);

private:
    struct OpenScope
    {
        explicit OpenScope (ParameterGesture& gesture);
        ~OpenScope();
        ParameterGesture* previous;
    };

    void join (Parameter& parameter);

    juce::WeakReference<VEXOHistory> history;
    Parameters held;
    Parameters joined;   // held ones excluded
    bool ended = false;

    JUCE_DECLARE_NON_COPYABLE (ParameterGesture)
};
