#include "VirtualDisplay.h"

#include "../XWindowTree.h"

#include <csignal>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace
{
    /** Starts the program with its output going to the file (or nowhere). */
    pid_t spawn (const juce::StringArray& arguments, const juce::File& output = {})
    {
        std::vector<std::string> storage;
        for (const auto& a : arguments)
            storage.push_back (a.toStdString());
        std::vector<char*> argv;
        for (auto& s : storage)
            argv.push_back (s.data());
        argv.push_back (nullptr);

        // Their chatter is not the tests' output.
        const auto path = output == juce::File() ? std::string ("/dev/null") : output.getFullPathName().toStdString();
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init (&actions);
        posix_spawn_file_actions_addopen (&actions, 1, path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        posix_spawn_file_actions_adddup2 (&actions, 1, 2);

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
        if (error.isEmpty())
            error = "twm did not take in a window on " + name;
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
    // twm finds its fonts only in the C locale; in another one it exits at once, which a
    // check for a client holding the root window's redirection may not notice.
    const auto log = folder.getChildFile ("twm.log");
    windowManager = spawn ({ "env", "LC_ALL=C", "twm", "-display", name, "-f", ETORK_TWMRC }, log);
    if (windowManager < 0)
        return false;

    auto* display = XOpenDisplay (name.toRawUTF8());
    if (display == nullptr)
        return false;

    // A window of this program's: twm takes it into a frame of its own once it manages
    // windows (it also takes in those mapped before it started).
    const auto root = DefaultRootWindow (display);
    const auto probe = XCreateSimpleWindow (display, root, 0, 0, 8, 8, 0, 0, 0);
    XMapWindow (display, probe);
    XSync (display, False);

    bool exited = false;
    const bool manages = waitFor ([&]
    {
        if (hasExited (windowManager))
            return exited = true;
        const auto parent = xtree::parentOf (display, probe);
        return parent != 0 && parent != root;
    }) && ! exited;

    XDestroyWindow (display, probe);
    XCloseDisplay (display);

    if (exited)
    {
        windowManager = -1;
        error = "twm exited: " + log.loadFileAsString().trim();
    }
    return manages;
}

void VirtualDisplay::stop()
{
    end (windowManager);
    end (server);
    if (folder != juce::File())
        folder.deleteRecursively();
    folder = juce::File();
}
