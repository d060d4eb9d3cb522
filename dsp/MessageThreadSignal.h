#pragma once

#include <functional>

/** A call from the audio thread to the message thread that neither waits nor allocates:
    `post` adds one to an eventfd, which JUCE's run loop watches while the signal listens,
    and the run loop then calls the handler on the message thread. Whoever serves JUCE's
    descriptors serves it too: the plug-in's own message thread, a host's idle calls (LV2),
    a host's run loop (VST3). Posts that come before the handler runs make one call; posts
    made while nobody listens are forgotten when listening starts again.

    Without an eventfd (the process is out of descriptors) or without JUCE's run loop,
    nothing listens: `isListening` says so, and the owner must not rely on the signal. */
class MessageThreadSignal
{
public:
    explicit MessageThreadSignal (std::function<void()> handler);
    ~MessageThreadSignal();

    /** Any thread: the handler runs soon on the message thread (if the signal listens). */
    void post() const noexcept;

    /** Message thread: starts or stops watching the descriptor. */
    void listen (bool shouldListen);
    bool isListening() const noexcept { return listening; }

private:
    void drain() const noexcept;

    const int fd;
    bool listening = false;
    std::function<void()> handler;

    MessageThreadSignal (const MessageThreadSignal&) = delete;
    MessageThreadSignal& operator= (const MessageThreadSignal&) = delete;
};
