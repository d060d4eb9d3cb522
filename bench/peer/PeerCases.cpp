/*
 * Builds lilv instances for benchmark cases and takes the load and per-second processing
 * measurements, each in a child process that prints one line under its header. A case's text is
 * parsed into a URI and settings. makeCaseInstance finds, instantiates, activates and runs the
 * plug-in for one block, then applies the settings through control ports or, for e-tork, through
 * its state. Each measurement leaves with _exit once its line is flushed.
 */
#include "PeerCases.h"

#include "EtorkState.h"
#include "Lv2Host.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <sys/resource.h>
#include <thread>
#include <time.h>
#include <unistd.h>
#include <vector>

namespace peer
{
namespace
{
    constexpr double sampleRate = 48000.0;
    constexpr uint32_t blockFrames = 512;
    constexpr const char* etorkUri = "urn:keltravo:e-tork";

    struct Case
    {
        std::string uri;
        std::vector<std::pair<std::string, std::string>> settings;
    };

    // Splits "URI,a=1,b" into the URI and the pairs (a, 1) and (b, ""); only the first "=" of a
    // part separates the name from the value.
    Case parseCase (const std::string& text)
    {
        Case c;
        std::stringstream parts (text);
        std::string part;
        std::getline (parts, c.uri, ',');
        while (std::getline (parts, part, ','))
        {
            const auto eq = part.find ('=');
            if (eq != std::string::npos)
                c.settings.emplace_back (part.substr (0, eq), part.substr (eq + 1));
            else
                c.settings.emplace_back (part, "");
        }
        return c;
    }

    double residentMiB()
    {
        long pages = 0, resident = 0;
        // The second field of statm is the count of resident pages, converted to MiB through the
        // page size.
        std::ifstream ("/proc/self/statm") >> pages >> resident;
        return (double) resident * (double) sysconf (_SC_PAGESIZE) / (1024.0 * 1024.0);
    }

    int threadCount()
    {
        std::ifstream status ("/proc/self/status");
        for (std::string line; std::getline (status, line);)
            if (line.rfind ("Threads:", 0) == 0)
                return std::atoi (line.c_str() + 8);
        return 0;
    }

    /** User plus system time of every thread of the process, those that ended included. */
    double processCpuSeconds()
    {
        rusage usage {};
        getrusage (RUSAGE_SELF, &usage);
        const auto seconds = [] (const timeval& t) { return (double) t.tv_sec + 1e-6 * (double) t.tv_usec; };
        return seconds (usage.ru_utime) + seconds (usage.ru_stime);
    }

    // Counts only the calling thread's time, so work a plug-in hands to threads of its own is not
    // included.
    double threadCpuSeconds()
    {
        timespec t {};
        clock_gettime (CLOCK_THREAD_CPUTIME_ID, &t);
        return (double) t.tv_sec + 1e-9 * (double) t.tv_nsec;
    }

    /** Applies control-port settings and, for e-tork, its own settings through its state.
        False (with a message) when a setting names nothing. */
    bool applySettings (lv2host::Instance& instance, const Case& c)
    {
        std::vector<std::pair<std::string, std::string>> etorkSettings;
        for (const auto& [name, value] : c.settings)
        {
            // A control port of that name takes the setting first. The number from atof is used
            // only there, so text values such as "clean" reach e-tork's own settings unchanged.
            if (instance.setControl (name, (float) std::atof (value.c_str())))
                continue;
            if (c.uri == etorkUri && isEtorkSetting (name))
            {
                etorkSettings.emplace_back (name, value);
                continue;
            }
            std::fprintf (stderr, "%s has no setting \"%s\"\n", c.uri.c_str(), name.c_str());
            return false;
        }
        if (etorkSettings.empty())
            return true;

        // All of e-tork's settings go through one save, edit and restore of its state.
        const auto state = instance.saveState();
        if (! state)
        {
            std::fprintf (stderr, "%s: its state could not be saved\n", c.uri.c_str());
            return false;
        }
        const auto changed = withEtorkSettings (*state, etorkSettings);
        if (! changed || instance.restoreState (*changed) != LV2_STATE_SUCCESS)
        {
            std::fprintf (stderr, "%s: its settings could not be applied\n", c.uri.c_str());
            return false;
        }
        return true;
    }

    /** A stereo signal peaking well above the usual thresholds, the same for every case. */
    void fillSignal (lv2host::Instance& instance, uint64_t start, uint32_t frames)
    {
        const int inputs = instance.getNumAudioInputs();
        for (int ch = 0; ch < inputs; ++ch)
        {
            float* data = instance.audioInput (ch);
            for (uint32_t i = 0; i < frames; ++i)
            {
                // Indexed by the absolute frame, so consecutive blocks continue the same waveform.
                const double n = (double) (start + i);
                data[i] = (float) (ch == 0 ? 0.9 * std::sin (0.05 * n) : 0.7 * std::cos (0.031 * n));
            }
        }
    }

    std::unique_ptr<lv2host::Instance> makeCaseInstance (lv2host::World& world, const Case& c, bool silent = false)
    {
        const LilvPlugin* plugin = world.findPlugin (c.uri);
        if (plugin == nullptr)
        {
            std::fprintf (stderr, "no plug-in %s on the LV2 path\n", c.uri.c_str());
            return nullptr;
        }
        auto instance = std::make_unique<lv2host::Instance> (world, *plugin, sampleRate, blockFrames);
        if (! instance->isValid())
        {
            std::fprintf (stderr, "%s did not instantiate\n", c.uri.c_str());
            return nullptr;
        }
        // One block is run, with the signal or with silence, before any setting is applied.
        instance->activate();
        fillSignal (*instance, 0, blockFrames);
        if (silent)
            for (int ch = 0; ch < instance->getNumAudioInputs(); ++ch)
                std::fill_n (instance->audioInput (ch), blockFrames, 0.0f);
        instance->run (blockFrames);
        if (! applySettings (*instance, c))
            return nullptr;
        return instance;
    }
}

std::unique_ptr<lv2host::Instance> makeInstance (lv2host::World& world, const char* caseText, bool silent)
{
    return makeCaseInstance (world, parseCase (caseText), silent);
}

const char* loadHeader()
{
    return "round  case                                                         "
           "resident MiB  per instance  CPU s  CPU s loading  most threads  seconds until quiet";
}

const char* processHeader()
{
    return "round  case                                                         "
           "CPU s per s of audio  % of a core";
}

int measureLoad (const char* caseText, int instances)
{
    const Case c = parseCase (caseText);
    lv2host::World world; // the descriptions of every bundle, read before measuring
    if (world.findPlugin (c.uri) == nullptr)
    {
        std::fprintf (stderr, "no plug-in %s on the LV2 path\n", c.uri.c_str());
        return 1;
    }

    // The baselines are taken after the world is built, so reading the bundles counts in neither
    // the memory nor the CPU figures. start also times the settling below.
    const double rss0 = residentMiB(), cpu0 = processCpuSeconds();
    const auto start = std::chrono::steady_clock::now();
    std::vector<std::unique_ptr<lv2host::Instance>> loaded;
    int mostThreads = threadCount();
    for (int i = 0; i < instances; ++i)
    {
        auto instance = makeCaseInstance (world, c);
        if (instance == nullptr)
            return 1;
        loaded.push_back (std::move (instance));
        mostThreads = std::max (mostThreads, threadCount());
    }
    // What the instances took to be made, apart from what their threads do afterwards.
    const double loading = processCpuSeconds() - cpu0;

    // Quiet: the same threads, and under 5 % of a core over half a second (a plug-in's idle
    // message loop may never use less).
    double lastCpu = processCpuSeconds();
    int lastThreads = threadCount();
    // At most 240 polls of half a second each, so the wait ends after about 120 s even if a
    // plug-in never quiets.
    for (int polls = 0; polls < 240; ++polls)
    {
        std::this_thread::sleep_for (std::chrono::milliseconds (500));
        const double cpu = processCpuSeconds();
        const int threads = threadCount();
        mostThreads = std::max (mostThreads, threads);
        // 0.025 s of CPU in 0.5 s is the 5 % of a core.
        const bool quiet = cpu - lastCpu < 0.025 && threads == lastThreads;
        lastCpu = cpu;
        lastThreads = threads;
        if (quiet)
            break;
    }
    const double settled = std::chrono::duration<double> (std::chrono::steady_clock::now() - start).count();
    const double rss = residentMiB() - rss0;
    // The column widths match loadHeader's titles, such as 12 for "resident MiB". The third column
    // is CPU time since the baseline, loading and settling together.
    std::printf ("%12.1f  %12.2f  %5.2f  %13.2f  %12d  %19.1f\n", rss, rss / instances,
                 processCpuSeconds() - cpu0, loading, mostThreads, settled);
    // Flushed by hand because _exit does not flush stdio, and the parent reads this line through
    // the pipe.
    std::fflush (stdout);
    // Leave without tearing down: the figures are taken, and a slow teardown is not measured.
    _exit (0);
}

int measureProcess (const char* caseText, double seconds)
{
    const Case c = parseCase (caseText);
    lv2host::World world;
    auto instance = makeCaseInstance (world, c);
    if (instance == nullptr)
        return 1;

    // For 20 s this gives 20 × 48000 / 512 = 1875 blocks; for other lengths, ceil adds one more
    // block to cover the remainder.
    const auto blocks = (uint64_t) std::ceil (seconds * sampleRate / blockFrames);
    // Starts after the block makeCaseInstance already ran, so the signal continues from frame 512.
    uint64_t position = blockFrames;
    // 48000 / 512 = 93.75, which truncates to 93 blocks, a little under a second.
    for (uint64_t b = 0; b < (uint64_t) (sampleRate / blockFrames); ++b, position += blockFrames) // a second to settle
    {
        fillSignal (*instance, position, blockFrames);
        instance->run (blockFrames);
    }

    double cpu = 0.0;
    for (uint64_t b = 0; b < blocks; ++b, position += blockFrames)
    {
        fillSignal (*instance, position, blockFrames);
        // Only run() is timed, on this thread's clock, so filling the inputs and any plug-in
        // threads are left out.
        const double before = threadCpuSeconds();
        instance->run (blockFrames);
        cpu += threadCpuSeconds() - before;
    }
    // The length of audio measured, for example 1875 × 512 / 48000 = 20 s. The second column is
    // the same ratio as a percentage.
    const double audio = (double) (blocks * blockFrames) / sampleRate;
    std::printf ("%20.6f  %11.3f\n", cpu / audio, 100.0 * cpu / audio);
    std::fflush (stdout);
    _exit (0);
}

} // namespace peer
