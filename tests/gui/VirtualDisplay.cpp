#include "VirtualDisplay.h"

#include <cerrno>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace
{
    /** The first line the descriptor gives, up to its end (a script that failed has
        closed it). */
    std::string readLine (int fd)
    {
        std::string line;
        char c = 0;
        for (;;)
        {
            const auto got = read (fd, &c, 1);
            if (got < 0 && errno == EINTR)
                continue;
            if (got <= 0 || c == '\n')
                return line;
            line += c;
        }
    }
}

bool VirtualDisplay::start (int width, int height)
{
    // Both pipes close on exec: a program the tests start later (jalv) must not hold the
    // script's input open, or the display would outlive this process.
    int toScript[2], fromScript[2];
    if (pipe2 (toScript, O_CLOEXEC) != 0)
    {
        error = "no pipe for scripts/with-xvfb";
        return false;
    }
    if (pipe2 (fromScript, O_CLOEXEC) != 0)
    {
        close (toScript[0]);
        close (toScript[1]);
        error = "no pipe for scripts/with-xvfb";
        return false;
    }

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init (&actions);
    posix_spawn_file_actions_adddup2 (&actions, toScript[0], 0);
    posix_spawn_file_actions_adddup2 (&actions, fromScript[1], 1);
    std::string bash = "bash", path = ETORK_WITH_XVFB, option = "--screen",
                size = std::to_string (width) + "x" + std::to_string (height);
    char* argv[] = { bash.data(), path.data(), option.data(), size.data(), nullptr };
    const auto spawned = posix_spawnp (&script, "bash", &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy (&actions);

    close (toScript[0]);
    close (fromScript[1]);
    scriptInput = toScript[1];
    if (spawned != 0)
    {
        script = -1;
        close (fromScript[0]);
        error = "cannot run bash " ETORK_WITH_XVFB;
        stop();
        return false;
    }

    // The script bounds its own waits for Xvfb and twm.
    const auto name = readLine (fromScript[0]);
    close (fromScript[0]);
    if (name.empty() || name[0] != ':')
    {
        error = "scripts/with-xvfb gave no display";
        stop();
        return false;
    }

    setenv ("DISPLAY", name.c_str(), 1);
    return true;
}

void VirtualDisplay::stop()
{
    if (scriptInput >= 0)
        close (scriptInput);
    scriptInput = -1;

    // The script ends twm and Xvfb, and waits for them, once its input has ended.
    if (script > 0)
        while (waitpid (script, nullptr, 0) < 0 && errno == EINTR)
            continue;
    script = -1;
}
