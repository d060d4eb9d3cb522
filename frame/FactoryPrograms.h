#pragma once

#include <juce_events/juce_events.h>

#include <atomic>

class PresetListBase;
class VEXOHistory;

/** The factory presets as the host's programs: the files of the preset menu's "factory"
    part, in its order and under its names. They are listed once, when the instance is made:
    hosts read the list once (LV2 even at build time, into the bundle's description) and
    expect it to stay.

    Choosing program i does what choosing that item of the preset menu does: the list applies
    the file, as one undo step "change preset", on the message thread: a host's call from
    another thread waits until the message thread has applied it, except a call from a
    real-time thread (a host's audio thread), which never waits: it leaves the choice to
    the message thread and returns.

    The current program is the factory preset the list loaded last (0 when that was none),
    kept for hosts that ask from any thread. */
class FactoryPrograms : private juce::ChangeListener,
                        private juce::AsyncUpdater
{
public:
    /** On the message thread, or with it held. The list and the history are held weakly. */
    FactoryPrograms (PresetListBase& list, VEXOHistory* history);
    ~FactoryPrograms() override;

    int size() const noexcept { return names.size(); }
    /** The menu's text for the preset; empty out of range. Any thread. */
    juce::String getName (int index) const { return names[index]; }
    /** Any thread. */
    int getCurrent();
    /** Applies preset `index` as the preset menu does; nothing out of range. Any thread. */
    void choose (int index);

    /** Whether the calling thread runs at a real-time priority. */
    static bool isRealtimeThread() noexcept;

private:
    void apply (int index);
    void refreshCurrent();
    void changeListenerCallback (juce::ChangeBroadcaster*) override { refreshCurrent(); }
    void handleAsyncUpdate() override;

    juce::WeakReference<PresetListBase> list;
    juce::WeakReference<VEXOHistory> history;
    juce::StringArray files, names; // fixed once made
    std::atomic<int> current { 0 };
    std::atomic<int> pending { -1 }; // a choice left to the message thread, or -1

    JUCE_DECLARE_NON_COPYABLE (FactoryPrograms)
};
