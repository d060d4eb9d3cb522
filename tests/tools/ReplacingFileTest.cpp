// A file that replaces another only once complete: a program stopped while writing it,
// by a signal it can handle or by one it cannot, leaves the earlier file and nothing else;
// once the file is in place, the program ends as it succeeded.
#include "ReplacingFile.h"
#include "frame/TemporaryDataFolders.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstddef>
#include <functional>

#include <linux/filter.h>
#include <linux/seccomp.h>
#include <sched.h>
#include <sys/inotify.h>
#include <sys/mount.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

namespace
{
    constexpr int stoppingSignals[] = { SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGXFSZ };

    /** A folder holding an earlier render, "song.wav". */
    class SongFolder
    {
    public:
        SongFolder()
        {
            folder.createDirectory();
            target.replaceWithText ("an earlier render");
        }

        juce::StringArray names() const
        {
            juce::StringArray list;
            for (const auto& f : folder.findChildFiles (juce::File::findFilesAndDirectories, false, "*"))
                list.add (f.getFileName());
            return list;
        }

        /** True where the folder's file system has files without names (O_TMPFILE). */
        bool takesUnnamedFiles() const
        {
            ReplacingFile probe;
            return probe.open (target).isEmpty() && probe.isUnnamed();
        }

        TemporaryDataFolders folders;
        const juce::File folder = folders.root().getChildFile ("out");
        const juce::File target = folder.getChildFile ("song.wav");
    };

    /** Runs `body` in a child process whose stopping signals are at their defaults and that
        makes no core file; the child's status as waitpid gives it: it exits with 0 when
        `body` returns true, else with 1. */
    int statusOfChild (const std::function<bool()>& body)
    {
        const auto child = fork();
        if (child == 0)
        {
            for (const int s : stoppingSignals)
                std::signal (s, SIG_DFL);
            const rlimit noCore {};
            setrlimit (RLIMIT_CORE, &noCore);
            _exit (body() ? 0 : 1);
        }
        int status = 0;
        waitpid (child, &status, 0);
        return status;
    }

    bool writeAndCommit (ReplacingFile& file, const juce::File& name, bool unnamed, const char* text)
    {
        if (file.open (name, unnamed).isNotEmpty() || file.isUnnamed() != unnamed)
            return false;
        file.createStream()->writeText (text, false, false, nullptr);
        return file.commit().isEmpty();
    }

    struct StopCase
    {
        const char* name;
        int signal;
        bool unnamed;      // the new file has no name until complete (O_TMPFILE)
        bool hangUpIgnored; // the program was started with SIGHUP ignored, as under nohup
    };

    void PrintTo (const StopCase& c, std::ostream* os) { *os << c.name; }

    class ReplacingFileStopped : public ::testing::TestWithParam<StopCase>, protected SongFolder
    {
    protected:
        /** A child process that starts writing the new file, says so through `ready`, and
            waits to be stopped. */
        [[noreturn]] void writeUntilStopped (int ready)
        {
            for (const int s : stoppingSignals)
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
    };
}

TEST_P (ReplacingFileStopped, LeavesTheEarlierFileAndNothingElse)
{
    const auto& c = GetParam();
    if (c.unnamed && ! takesUnnamedFiles())
        GTEST_SKIP() << "this file system has no files without names (O_TMPFILE)";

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
                       StopCase { "namedQuit", SIGQUIT, false, false },
                       StopCase { "namedHangUpIgnoredThenTerminated", SIGTERM, false, true },
                       StopCase { "unnamedKilled", SIGKILL, true, false },
                       StopCase { "unnamedTerminated", SIGTERM, true, false }),
    [] (const auto& info) { return std::string (info.param.name); });

namespace
{
    class ReplacingFileKinds : public ::testing::TestWithParam<bool>, protected SongFolder
    {
    protected:
        void SetUp() override
        {
            if (GetParam() && ! takesUnnamedFiles())
                GTEST_SKIP() << "this file system has no files without names (O_TMPFILE)";
        }
    };
}

TEST_P (ReplacingFileKinds, AWritePastAFileSizeLimitFailsAndLeavesTheEarlierFile)
{
    // Under a shell's plain `ulimit -f` the limit's signal is at its default: it would end
    // the program with no word of why.
    const bool unnamed = GetParam();
    const auto status = statusOfChild ([&]
    {
        ReplacingFile::removeUnfinishedFileOnSignals();
        rlimit limit {};
        getrlimit (RLIMIT_FSIZE, &limit);
        limit.rlim_cur = 65536;
        setrlimit (RLIMIT_FSIZE, &limit);

        ReplacingFile file;
        if (file.open (target, unnamed).isNotEmpty())
            return false;
        file.createStream()->writeRepeatedByte (1, 1 << 20);
        return file.failure() == "File too large" && file.commit() == "File too large";
    });
    EXPECT_TRUE (WIFEXITED (status) && WEXITSTATUS (status) == 0) << "status " << status;
    EXPECT_EQ (names(), juce::StringArray ("song.wav"));
    EXPECT_EQ (target.loadFileAsString(), "an earlier render");
}

TEST_P (ReplacingFileKinds, OnceInPlaceAStoppingSignalNoLongerEndsTheProgram)
{
    // The program's status says what became of the target: it is there.
    const bool unnamed = GetParam();
    for (const auto& name : { target, folder.getChildFile ("new.wav") })
    {
        const auto status = statusOfChild ([&]
        {
            ReplacingFile::removeUnfinishedFileOnSignals();
            {
                ReplacingFile file;
                if (! writeAndCommit (file, name, unnamed, "the new render"))
                    return false;
                raise (SIGTERM);
            }
            for (const int s : { SIGINT, SIGHUP, SIGQUIT })
                raise (s);
            return true;
        });
        EXPECT_TRUE (WIFEXITED (status) && WEXITSTATUS (status) == 0) << name.getFileName() << ": status " << status;
        EXPECT_EQ (name.loadFileAsString(), "the new render");
    }
}

TEST_P (ReplacingFileKinds, TakesEveryNameItsFileSystemTakes)
{
    // The new file's own name does not grow with the target's.
    const auto longest = pathconf (folder.getFullPathName().toRawUTF8(), _PC_NAME_MAX);
    ASSERT_GT (longest, 5);
    const auto name = folder.getChildFile (juce::String::repeatedString ("n", (int) longest - 4) + ".wav");
    for (const char* text : { "new", "replaced" })
    {
        ReplacingFile file;
        ASSERT_TRUE (writeAndCommit (file, name, GetParam(), text)) << text;
        EXPECT_EQ (name.loadFileAsString(), text);
    }
    EXPECT_EQ (names().size(), 2) << names().joinIntoString (", ");

    ReplacingFile file;
    const auto error = file.open (folder.getChildFile (juce::String::repeatedString ("n", (int) longest - 3) + ".wav"), GetParam());
    EXPECT_TRUE (error.startsWith ("File name too long")) << error;
    EXPECT_EQ (names().size(), 2) << names().joinIntoString (", ");
}

INSTANTIATE_TEST_SUITE_P (Kinds, ReplacingFileKinds, ::testing::Values (false, true),
                          [] (const auto& info) { return info.param ? "unnamed" : "named"; });

TEST (ReplacingFileNames, ANewFileWithoutANameIsNamedOnlyAsItsTarget)
{
    // No other name of it is ever seen, so that even a kill leaves nothing.
    SongFolder song;
    if (! song.takesUnnamedFiles())
        GTEST_SKIP() << "this file system has no files without names (O_TMPFILE)";
    const int watch = inotify_init1 (IN_NONBLOCK | IN_CLOEXEC);
    ASSERT_GE (watch, 0);
    ASSERT_GE (inotify_add_watch (watch, song.folder.getFullPathName().toRawUTF8(), IN_CREATE | IN_MOVED_TO), 0);

    ReplacingFile file;
    EXPECT_TRUE (writeAndCommit (file, song.folder.getChildFile ("new.wav"), true, "the new render"));

    juce::StringArray names;
    alignas (inotify_event) char events[4096];
    for (ssize_t got; (got = read (watch, events, sizeof (events))) > 0;)
        for (auto* at = events; at < events + got;)
        {
            const auto* event = reinterpret_cast<const inotify_event*> (at);
            names.add (juce::String ((event->mask & IN_CREATE) != 0 ? "made " : "moved to ") + event->name);
            at += sizeof (inotify_event) + event->len;
        }
    close (watch);
    EXPECT_EQ (names, juce::StringArray ("made new.wav"));
}

TEST (ReplacingFileModes, AFileSystemThatKeepsNoModesStillTakesTheFile)
{
    // A FAT file system through FUSE answers a change of mode with ENOSYS: the child
    // process here gets that answer from the kernel's system call filter.
    SongFolder song;
    const auto status = statusOfChild ([&]
    {
        sock_filter filter[] = {
            BPF_STMT (BPF_LD | BPF_W | BPF_ABS, offsetof (seccomp_data, nr)),
            BPF_JUMP (BPF_JMP | BPF_JEQ | BPF_K, SYS_fchmod, 0, 1),
            BPF_STMT (BPF_RET | BPF_K, SECCOMP_RET_ERRNO | ENOSYS),
            BPF_STMT (BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
        };
        sock_fprog program { (unsigned short) std::size (filter), filter };
        if (prctl (PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) != 0 || prctl (PR_SET_SECCOMP, SECCOMP_MODE_FILTER, &program) != 0)
            return false;
        ReplacingFile file;
        return writeAndCommit (file, song.target, false, "the new render");
    });
    EXPECT_TRUE (WIFEXITED (status) && WEXITSTATUS (status) == 0) << "status " << status;
    EXPECT_EQ (song.target.loadFileAsString(), "the new render");
    EXPECT_EQ (song.names(), juce::StringArray ("song.wav"));
}

namespace
{
    /** A mount that keeps the earlier file, or a new one, from being replaced or made. */
    struct MountCase
    {
        const char* name;
        bool readOnly;      // the folder mounted read-only; else a file mounted on song.wav
        const char* target;
        const char* error;
    };

    void PrintTo (const MountCase& c, std::ostream* os) { *os << c.name; }

    class ReplacingFileMounts : public ::testing::TestWithParam<MountCase>, protected SongFolder
    {
    };
}

TEST_P (ReplacingFileMounts, AreFoundBeforeAnythingIsWrittenWithTheKernelsReason)
{
    // In a child with mounts of its own, which go with it.
    const auto& c = GetParam();
    const auto other = folders.root().getChildFile ("other.wav");
    ASSERT_TRUE (other.replaceWithText ("another file"));
    int said[2] = {};
    ASSERT_EQ (pipe (said), 0);
    const auto status = statusOfChild ([&]
    {
        close (said[0]);
        const auto path = folder.getFullPathName().toRawUTF8();
        if (unshare (CLONE_NEWNS) != 0 || mount (nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
            _exit (2);
        const bool mounted = c.readOnly ? mount (path, path, nullptr, MS_BIND, nullptr) == 0
                                              && mount (nullptr, path, nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr) == 0
                                        : mount (other.getFullPathName().toRawUTF8(), target.getFullPathName().toRawUTF8(),
                                                 nullptr, MS_BIND, nullptr) == 0;
        if (! mounted)
            _exit (2);
        ReplacingFile file;
        const auto error = file.open (folder.getChildFile (c.target));
        return write (said[1], error.toRawUTF8(), error.getNumBytesAsUTF8()) == (ssize_t) error.getNumBytesAsUTF8();
    });
    close (said[1]);
    char text[256] = {};
    const auto got = read (said[0], text, sizeof (text) - 1);
    close (said[0]);
    if (WIFEXITED (status) && WEXITSTATUS (status) == 2)
        GTEST_SKIP() << "no mounts of a process's own here (they need root)";

    ASSERT_TRUE (WIFEXITED (status) && WEXITSTATUS (status) == 0) << "status " << status;
    EXPECT_EQ (juce::String::fromUTF8 (text, (int) juce::jmax ((ssize_t) 0, got)), c.error);
    EXPECT_EQ (names(), juce::StringArray ("song.wav"));
    EXPECT_EQ (target.loadFileAsString(), "an earlier render");
}

INSTANTIATE_TEST_SUITE_P (
    Kinds, ReplacingFileMounts,
    ::testing::Values (MountCase { "readOnlyEarlierFile", true, "song.wav", "Read-only file system" },
                       MountCase { "readOnlyNewFile", true, "new.wav", "cannot create a file in its folder: Read-only file system" },
                       MountCase { "fileMountedOnTheEarlier", false, "song.wav", "another file system is mounted on it" }),
    [] (const auto& info) { return std::string (info.param.name); });
