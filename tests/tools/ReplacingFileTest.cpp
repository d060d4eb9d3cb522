// A file that replaces another only once complete: a program stopped while writing it,
// by a signal it can handle or by one it cannot, leaves the earlier file and nothing else.
#include "ReplacingFile.h"
#include "frame/TemporaryDataFolders.h"

#include <gtest/gtest.h>

#include <csignal>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace
{
    struct StopCase
    {
        const char* name;
        int signal;
        bool unnamed;      // the new file has no name until complete (O_TMPFILE)
        bool hangUpIgnored; // the program was started with SIGHUP ignored, as under nohup
    };

    void PrintTo (const StopCase& c, std::ostream* os) { *os << c.name; }

    class ReplacingFileStopped : public ::testing::TestWithParam<StopCase>
    {
    protected:
        void SetUp() override
        {
            ASSERT_TRUE (folder.createDirectory());
            ASSERT_TRUE (target.replaceWithText ("an earlier render"));
        }

        juce::StringArray names() const
        {
            juce::StringArray list;
            for (const auto& f : folder.findChildFiles (juce::File::findFilesAndDirectories, false, "*"))
                list.add (f.getFileName());
            return list;
        }

        /** A child process that starts writing the new file, says so through `ready`, and
            waits to be stopped. */
        [[noreturn]] void writeUntilStopped (int ready)
        {
            for (const int s : { SIGINT, SIGTERM, SIGHUP, SIGXFSZ })
                std::signal (s, SIG_DFL);
            if (GetParam().hangUpIgnored)
                std::signal (SIGHUP, SIG_IGN);
            const rlimit noCore {};
            setrlimit (RLIMIT_CORE, &noCore);
            ReplacingFile::removeUnfinishedFileOnSignals();

            ReplacingFile file;
            if (file.open (target, GetParam().unnamed).isNotEmpty() || file.isUnnamed() != GetParam().unnamed)
                _exit (1);
            auto stream = file.createStream();
            for (int i = 0; i < 16; ++i)
                stream->writeRepeatedByte ((juce::uint8) i, 65536);
            stream->flush();
            if (! file.failure().isEmpty() || write (ready, "r", 1) != 1)
                _exit (1);
            for (;;)
                pause();
        }

        TemporaryDataFolders folders;
        const juce::File folder = folders.root().getChildFile ("out");
        const juce::File target = folder.getChildFile ("song.wav");
    };
}

TEST_P (ReplacingFileStopped, LeavesTheEarlierFileAndNothingElse)
{
    const auto& c = GetParam();
    if (c.unnamed)
    {
        ReplacingFile probe;
        ASSERT_EQ (probe.open (target), "");
        if (! probe.isUnnamed())
            GTEST_SKIP() << "this file system has no files without names (O_TMPFILE)";
    }

    int ready[2] = {};
    ASSERT_EQ (pipe (ready), 0);
    const auto child = fork();
    ASSERT_GE (child, 0);
    if (child == 0)
    {
        close (ready[0]);
        writeUntilStopped (ready[1]);
    }
    close (ready[1]);
    char said = 0;
    const auto got = read (ready[0], &said, 1);
    close (ready[0]);
    const auto whileWriting = names();

    if (got == 1 && c.hangUpIgnored)
        kill (child, SIGHUP);
    if (got == 1)
        kill (child, c.signal);
    int status = 0;
    ASSERT_EQ (waitpid (child, &status, 0), child);
    ASSERT_EQ (got, 1) << "the child could not start writing (status " << status << ")";

    EXPECT_EQ (whileWriting.size(), c.unnamed ? 1 : 2) << whileWriting.joinIntoString (", ");
    EXPECT_TRUE (WIFSIGNALED (status) && WTERMSIG (status) == c.signal) << "status " << status;
    EXPECT_EQ (names(), juce::StringArray ("song.wav"));
    EXPECT_EQ (target.loadFileAsString(), "an earlier render");
}

INSTANTIATE_TEST_SUITE_P (
    Signals, ReplacingFileStopped,
    ::testing::Values (StopCase { "namedInterrupted", SIGINT, false, false },
                       StopCase { "namedTerminated", SIGTERM, false, false },
                       StopCase { "namedHungUp", SIGHUP, false, false },
                       StopCase { "namedOverAFileSizeLimit", SIGXFSZ, false, false },
                       StopCase { "namedHangUpIgnoredThenTerminated", SIGTERM, false, true },
                       StopCase { "unnamedKilled", SIGKILL, true, false },
                       StopCase { "unnamedTerminated", SIGTERM, true, false }),
    [] (const auto& info) { return std::string (info.param.name); });
