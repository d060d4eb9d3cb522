#include "VirtualDisplay.h"

#include <X11/Xlib.h>

#include <csignal>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace
{
    pid_t spawn (const juce::StringArray& arguments)
    {
        std::vector<std::string> storage;
        for (const auto& a : arguments)
            storage.push_back (a.toStdString());
        std::vector<char*> argv;
        for (auto& s : storage)
            argv.push_back (s.data());
        argv.push_back (nullptr);

        // Their chatter is not the tests' output.
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init (&actions);
        posix_spawn_file_actions_addopen (&actions, 1, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen (&actions, 2, "/dev/null", O_WRONLY, 0);

        pid_t pid = -1;
        const auto result = posix_spawnp (&pid, argv[0], &actions, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy (&actions);
        return result == 0 ? pid : -1;
    }

    bool hasExited (pid_t pid)
    {
        int status = 0;
        return waitpid (pid, &status, WNOHANG) == pid;
    }

    void end (pid_t& pid)
    {
        if (pid <= 0)
            return;
        kill (pid, SIGTERM);
        for (int i = 0; i < 200 && ! hasExited (pid); ++i)
            juce::Thread::sleep (10);
        if (kill (pid, 0) == 0)
        {
            kill (pid, SIGKILL);
            waitpid (pid, nullptr, 0);
        }
        pid = -1;
    }

    /** Polls the condition every 20 ms for up to 10 s. */
    template <typename Condition>
    bool waitFor (Condition condition)
    {
        for (int i = 0; i < 500; ++i)
        {
            if (condition())
                return true;
            juce::Thread::sleep (20);
        }
        return condition();
    }

    bool selectionFailed = false;
    int noteFailure (Display*, XErrorEvent*) { selectionFailed = true; return 0; }

    /** True once a window manager holds the root window's substructure redirection,
        which only one client at a time may hold. */
    bool windowManagerRuns (const juce::String& displayName)
    {
        auto* display = XOpenDisplay (displayName.toRawUTF8());
        if (display == nullptr)
            return false;

        selectionFailed = false;
        auto* previous = XSetErrorHandler (noteFailure);
        XSelectInput (display, DefaultRootWindow (display), SubstructureRedirectMask);
        XSync (display, False);
        XSetErrorHandler (previous);
        XCloseDisplay (display);
        return selectionFailed;
    }
}

bool VirtualDisplay::start (int width, int height)
{
    folder = juce::File::createTempFile ("etork-display");
    folder.createDirectory();

    juce::Random random;
    for (int attempt = 0; attempt < 20 && server < 0; ++attempt)
        startServer (100 + random.nextInt (800), width, height);

    if (server < 0)
    {
        error = "Xvfb did not start on any display tried";
        return false;
    }
    if (! startWindowManager())
    {
        error = "twm did not take over " + name;
        stop();
        return false;
    }

    setenv ("DISPLAY", name.toRawUTF8(), 1);
    return true;
}

bool VirtualDisplay::startServer (int number, int width, int height)
{
    // Another server (or a stale lock) holds the number: leave it alone.
    if (juce::File ("/tmp/.X" + juce::String (number) + "-lock").exists()
        || juce::File ("/tmp/.X11-unix/X" + juce::String (number)).exists())
        return false;

    const auto candidate = ":" + juce::String (number);
    const auto pid = spawn ({ "Xvfb", candidate, "-screen", "0", juce::String (width) + "x" + juce::String (height) + "x24",
                              "-nolisten", "tcp", "-noreset" });
    if (pid < 0)
        return false;

    bool exited = false;
    const bool up = waitFor ([&]
    {
        if (hasExited (pid))
            return exited = true;
        if (auto* display = XOpenDisplay (candidate.toRawUTF8()))
        {
            XCloseDisplay (display);
            return true;
        }
        return false;
    });

    // A server that exited lost the number to another one started meanwhile.
    exited = exited || hasExited (pid);
    if (exited || ! up)
    {
        if (! exited)
        {
            pid_t stuck = pid;
            end (stuck);
        }
        return false;
    }

    server = pid;
    name = candidate;
    return true;
}

bool VirtualDisplay::startWindowManager()
{
    // Windows are placed where they ask to be, without title bars and without asking the
    // user to place them.
    const auto config = folder.getChildFile ("twmrc");
    config.replaceWithText ("NoTitle\nRandomPlacement\nUsePPosition \"on\"\n");

    // The probe itself holds the redirection for a moment; a twm that starts just then
    // finds "another window manager" and exits, so one that has exited is started again.
    const juce::StringArray command { "twm", "-display", name, "-f", config.getFullPathName() };
    windowManager = spawn (command);
    return windowManager > 0 && waitFor ([&]
    {
        if (hasExited (windowManager))
            windowManager = spawn (command);
        return windowManager > 0 && windowManagerRuns (name);
    });
}

void VirtualDisplay::stop()
{
    end (windowManager);
    end (server);
    if (folder != juce::File())
        folder.deleteRecursively();
    folder = juce::File();
}
