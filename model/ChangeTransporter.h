#pragma once

#include <juce_events/juce_events.h>

/** Passes on every change it hears: its own listeners hear the changes of everything it
    listens to, one message later. */
class ChangeTransporter : public juce::ChangeListener,
                          public juce::ChangeBroadcaster
{
public:
    ChangeTransporter() = default;
    ~ChangeTransporter() override = default;

    void changeListenerCallback (juce::ChangeBroadcaster*) override { sendChangeMessage(); }
};
