#pragma once

// Counts the connections a program makes to an X display: the program runs as a child with
// DISPLAY naming a TCP display on this machine (127.0.0.1:N, port 6000 + N) on which nothing
// but this listener answers. Every connection is taken and closed at once, so an X client
// sees a display that refuses it; the count is what matters.
#include <arpa/inet.h>
#include <csignal>
#include <netinet/in.h>
#include <poll.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <vector>

extern char** environ;

namespace displayprobe
{
    struct Result
    {
        bool started = false;
        int connections = 0;
        int exitCode = -1;   // -1: did not end by itself in time (then killed)
    };

    inline Result run (const std::vector<std::string>& arguments, std::chrono::seconds timeout)
    {
        Result result;
        const int listener = socket (AF_INET, SOCK_STREAM, 0);
        if (listener < 0)
            return result;
        sockaddr_in address {};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl (INADDR_LOOPBACK);
        int display = -1;
        for (int n = 40; n < 100 && display < 0; ++n)
        {
            address.sin_port = htons ((uint16_t) (6000 + n));
            if (bind (listener, reinterpret_cast<sockaddr*> (&address), sizeof (address)) == 0)
                display = n;
        }
        if (display < 0 || listen (listener, 8) != 0)
        {
            close (listener);
            return result;
        }

        std::vector<std::string> environment { "DISPLAY=127.0.0.1:" + std::to_string (display) };
        for (char** e = environ; *e != nullptr; ++e)
            if (std::string (*e).rfind ("DISPLAY=", 0) != 0)
                environment.emplace_back (*e);
        std::vector<char*> argv, envp;
        for (auto& a : arguments)
            argv.push_back (const_cast<char*> (a.c_str()));
        argv.push_back (nullptr);
        for (auto& e : environment)
            envp.push_back (const_cast<char*> (e.c_str()));
        envp.push_back (nullptr);

        pid_t child = 0;
        if (posix_spawn (&child, argv[0], nullptr, nullptr, argv.data(), envp.data()) != 0)
        {
            close (listener);
            return result;
        }
        result.started = true;

        const auto end = std::chrono::steady_clock::now() + timeout;
        int status = 0;
        while (waitpid (child, &status, WNOHANG) == 0)
        {
            if (std::chrono::steady_clock::now() > end)
            {
                kill (child, SIGKILL);
                waitpid (child, &status, 0);
                close (listener);
                return result;
            }
            pollfd pending { listener, POLLIN, 0 };
            if (poll (&pending, 1, 50) > 0)
                if (const int connection = accept (listener, nullptr, nullptr); connection >= 0)
                {
                    ++result.connections;
                    close (connection);
                }
        }
        // Connections made just before the end wait in the backlog.
        for (pollfd pending { listener, POLLIN, 0 }; poll (&pending, 1, 0) > 0;)
            if (const int connection = accept (listener, nullptr, nullptr); connection >= 0)
            {
                ++result.connections;
                close (connection);
            }
            else
            {
                break;
            }
        close (listener);
        result.exitCode = WIFEXITED (status) ? WEXITSTATUS (status) : 128 + WTERMSIG (status);
        return result;
    }
}
