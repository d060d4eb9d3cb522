// Runs a command and prints "PEAK-RSS-MB CPU-SECONDS" of its process, read from the kernel's
// rusage when it ends: the CPU time (user + system) to the microsecond, where GNU time gives
// steps of 10 ms. A program of its own, small, because a process's peak resident memory
// includes what it held before its exec: from Python's fork a copy of sox peaked at 13.6 MB.
//   etork-process-usage FILE COMMAND [ARGUMENTS...]
// The line goes to FILE; the command's output goes where this program's goes, and its exit
// status is returned.
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>

int main (int argc, char** argv)
{
    if (argc < 3)
    {
        std::fprintf (stderr, "usage: %s FILE COMMAND [ARGUMENTS...]\n", argv[0]);
        return 2;
    }
    const pid_t child = fork();
    if (child < 0)
    {
        std::perror ("fork");
        return 1;
    }
    if (child == 0)
    {
        execvp (argv[2], argv + 2);
        std::perror (argv[2]);
        _exit (127);
    }
    int status = 0;
    rusage usage {};
    if (wait4 (child, &status, 0, &usage) < 0)
    {
        std::perror ("wait4");
        return 1;
    }
    const double cpu = (double) usage.ru_utime.tv_sec + (double) usage.ru_stime.tv_sec
                       + 1e-6 * (double) (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec);
    std::FILE* out = std::fopen (argv[1], "w");
    if (out == nullptr)
    {
        std::perror (argv[1]);
        return 1;
    }
    std::fprintf (out, "%.1f %.3f\n", (double) usage.ru_maxrss / 1024.0, cpu);
    std::fclose (out);
    return WIFEXITED (status) ? WEXITSTATUS (status) : 128 + WTERMSIG (status);
}
