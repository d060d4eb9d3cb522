#pragma once

#include "MessagePump.h"

#include <sys/ioctl.h>
#include <sys/socket.h>
#include <sys/stat.h>

/** Counts the messages posted to JUCE's message queue: timers, change messages and async
    updates, from whatever thread. On Linux every post writes one byte into the queue's
    socket, which the message thread reads back when it delivers the message, so the
    bytes waiting in the socket are the messages posted and not yet delivered (JUCE stops
    writing at 128 pending; deliver before that). Use it on the message thread. */
class PostedMessages
{
public:
    PostedMessages()
    {
        // The queue's socket is the one whose waiting bytes grow with a post. Another
        // thread may post at the same moment, and a display connection may receive an
        // event: a probe counts only when exactly one socket grew.
        for (int attempt = 0; attempt < 10 && socket < 0; ++attempt)
        {
            deliverAll();
            juce::Array<std::pair<int, int>> before;
            for (int fd = 0; fd < 1024; ++fd)
                if (isStreamSocket (fd))
                    before.add ({ fd, waitingBytes (fd) });

            (new Probe())->post();
            juce::Array<int> grown;
            for (auto [fd, bytes] : before)
                if (waitingBytes (fd) > bytes)
                    grown.add (fd);
            if (grown.size() == 1)
                socket = grown[0];
        }
        deliverAll();
    }

    bool found() const noexcept { return socket >= 0; }

    /** Messages posted since the last delivery. */
    int waiting() const { return socket >= 0 ? waitingBytes (socket) : -1; }

    /** Delivers every pending message on this thread. */
    static void deliverAll()
    {
        while (juce::dispatchNextMessageOnSystemQueue (true)) {}
    }

private:
    struct Probe : public juce::CallbackMessage
    {
        void messageCallback() override {}
    };

    static bool isStreamSocket (int fd)
    {
        struct stat st {};
        if (fstat (fd, &st) != 0 || ! S_ISSOCK (st.st_mode))
            return false;
        int type = 0;
        socklen_t length = sizeof (type);
        return getsockopt (fd, SOL_SOCKET, SO_TYPE, &type, &length) == 0 && type == SOCK_STREAM;
    }

    static int waitingBytes (int fd)
    {
        int n = 0;
        return ioctl (fd, FIONREAD, &n) == 0 ? n : -1;
    }

    int socket = -1;
};
