// etork-peer-bench: e-tork's LV2 build measured side by side with another LV2 plug-in in one
// lilv host, in one run: what N instances cost to load and hold, what one instance costs
// per second of audio, how soon its editor shows, and how often a process holding it wakes
// while nothing happens (wakeups: no editor, the editor open, or opened and closed). The machine
// is shared and absolute figures drift, so the cases alternate (A, B, A, B, ...) and each
// round is a fresh child process of this program; compare the ratios.
//
//   etork-peer-bench load [--instances N] [--rounds R] CASE...
//   etork-peer-bench process [--seconds S] [--rounds R] CASE...
//   etork-peer-bench editor [--rounds R] CASE...        (on an X display)
//   etork-peer-bench wakeups [--seconds S] [--rounds R] [--settle S] [--editor|--editor-closed] [--pointer X,Y] CASE...
//                                                   (editor: on an X display)
//
// wakeups counts from --settle seconds (3) after the instance is made, its editor opened or
// closed; --pointer moves the pointer to X,Y of the screen (the host's window covers it, the
// editor at its top left) before an editor is idled: on e-tork's toolbar at 100,12.
//
// A CASE is URI[,setting...]; a setting is SYMBOL=VALUE for a control port, or, for
// e-tork, one of its own settings written into its state before the run:
//   type=clean|classic|...   the curve        ratio=x1..x64    filter=polyphase|linearphase
//   threshold=DB
// e.g. "urn:keltravo:e-tork,type=clean,ratio=x8,filter=polyphase"
//      "http://lsp-plug.in/plugins/lv2/limiter_stereo,ovs=19"
// LV2_PATH chooses where plug-ins are found.

#include "PeerCases.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace
{
    int usage()
    {
        std::fprintf (stderr,
            "usage: etork-peer-bench load [--instances N] [--rounds R] CASE...\n"
            "       etork-peer-bench process [--seconds S] [--rounds R] CASE...\n"
            "       etork-peer-bench editor [--rounds R] CASE...\n"
            "       etork-peer-bench wakeups [--seconds S] [--rounds R] [--settle S] [--editor|--editor-closed] [--pointer X,Y] CASE...\n"
            "CASE: URI[,SYMBOL=VALUE...] (see the program's source for e-tork's settings)\n");
        return 2;
    }

    /** Runs one measurement in a fresh child process; its single result line on stdout. */
    std::string runChild (const char* self, const std::vector<std::string>& arguments)
    {
        int pipeEnds[2];
        if (pipe (pipeEnds) != 0)
            return {};
        const pid_t child = fork();
        if (child == 0)
        {
            dup2 (pipeEnds[1], STDOUT_FILENO);
            close (pipeEnds[0]);
            close (pipeEnds[1]);
            std::vector<char*> argv { const_cast<char*> (self) };
            for (auto& a : arguments)
                argv.push_back (const_cast<char*> (a.c_str()));
            argv.push_back (nullptr);
            execv ("/proc/self/exe", argv.data());
            _exit (127);
        }
        close (pipeEnds[1]);
        std::string out;
        char buffer[512];
        for (ssize_t n; (n = read (pipeEnds[0], buffer, sizeof buffer)) > 0;)
            out.append (buffer, (size_t) n);
        close (pipeEnds[0]);
        int status = 0;
        waitpid (child, &status, 0);
        if (! WIFEXITED (status) || WEXITSTATUS (status) != 0)
            return "failed (exit " + std::to_string (WIFEXITED (status) ? WEXITSTATUS (status) : -1) + ")";
        while (! out.empty() && out.back() == '\n')
            out.pop_back();
        return out;
    }
}

int main (int argc, char** argv)
{
    if (argc < 2)
        return usage();

    const std::string mode = argv[1];
    if (mode == "--child-load" && argc == 4)
        return peer::measureLoad (argv[2], std::atoi (argv[3]));
    if (mode == "--child-process" && argc == 4)
        return peer::measureProcess (argv[2], std::atof (argv[3]));
    if (mode == "--child-editor" && argc == 3)
        return peer::measureEditor (argv[2]);
    if (mode == "--child-wakeups" && argc == 8)
    {
        peer::WakeupsCount window;
        window.seconds = std::atof (argv[3]);
        window.settle = std::atof (argv[5]);
        window.pointerX = std::atoi (argv[6]);
        window.pointerY = std::atoi (argv[7]);
        return peer::measureWakeups (argv[2], std::strcmp (argv[4], "open") == 0     ? peer::Editor::open
                                              : std::strcmp (argv[4], "closed") == 0 ? peer::Editor::closed
                                                                                      : peer::Editor::none,
                                     window);
    }
    if (mode != "load" && mode != "process" && mode != "editor" && mode != "wakeups")
        return usage();

    int instances = 40, rounds = 3;
    double seconds = mode == "wakeups" ? 10.0 : 20.0, settle = 3.0;
    int pointerX = -1, pointerY = -1;
    std::string editor = "none";
    std::vector<std::string> cases;
    for (int i = 2; i < argc; ++i)
    {
        const std::string a = argv[i];
        if (a == "--instances" && i + 1 < argc)     instances = std::atoi (argv[++i]);
        else if (a == "--rounds" && i + 1 < argc)   rounds = std::atoi (argv[++i]);
        else if (a == "--seconds" && i + 1 < argc)  seconds = std::atof (argv[++i]);
        else if (a == "--settle" && i + 1 < argc && mode == "wakeups") settle = std::atof (argv[++i]);
        else if (a == "--pointer" && i + 1 < argc && mode == "wakeups")
        {
            if (std::sscanf (argv[++i], "%d,%d", &pointerX, &pointerY) != 2 || pointerX < 0 || pointerY < 0)
                return usage();
        }
        else if (a == "--editor" && mode == "wakeups")       editor = "open";
        else if (a == "--editor-closed" && mode == "wakeups") editor = "closed";
        else if (a.rfind ("--", 0) == 0)            return usage();
        else                                        cases.push_back (a);
    }
    if (cases.empty() || instances < 1 || rounds < 1 || seconds <= 0 || settle < 0
        || (pointerX >= 0 && editor != "open"))
        return usage();

    if (mode == "load")
        std::printf ("# %d instances per case, each round a fresh process\n", instances);
    else if (mode == "process")
        std::printf ("# %.0f s of stereo audio at 48 kHz in blocks of 512, per case and round\n", seconds);
    else if (mode == "editor")
        std::printf ("# the editor of a fresh instance, opened, closed and opened again; each round a fresh process\n");
    else
        std::printf ("# one silent instance, %s%s, no audio; counted over %.0f s from %.0f s after the instance is made, "
                     "its editor opened or closed; each round a fresh process\n",
                     editor == "open"     ? "its editor open and idled 30 times a second"
                     : editor == "closed" ? "its editor opened and closed again"
                                          : "no editor",
                     pointerX >= 0 ? (", the pointer at " + std::to_string (pointerX) + "," + std::to_string (pointerY)).c_str() : "",
                     seconds, settle);
    std::printf ("%s\n", mode == "load"      ? peer::loadHeader()
                        : mode == "process" ? peer::processHeader()
                        : mode == "editor"  ? peer::editorHeader()
                                            : peer::wakeupsHeader());
    for (int round = 1; round <= rounds; ++round)
        for (const auto& c : cases)
        {
            const auto result = mode == "load"      ? runChild (argv[0], { "--child-load", c, std::to_string (instances) })
                              : mode == "process" ? runChild (argv[0], { "--child-process", c, std::to_string (seconds) })
                              : mode == "editor"  ? runChild (argv[0], { "--child-editor", c })
                                                  : runChild (argv[0], { "--child-wakeups", c, std::to_string (seconds), editor,
                                                                         std::to_string (settle), std::to_string (pointerX),
                                                                         std::to_string (pointerY) });
            std::printf ("%d  %-60s %s\n", round, c.c_str(), result.c_str());
            std::fflush (stdout);
        }
    return 0;
}
