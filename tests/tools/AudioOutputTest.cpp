// etork-render's output under a file-size limit and over an earlier file: a write that
// fails anywhere, the last bytes a writer holds back and its header included, is reported
// and leaves the earlier file as it was, with nothing else beside it.
#include "AudioFiles.h"
#include "DemoSignal.h"
#include "frame/TemporaryDataFolders.h"

#include <gtest/gtest.h>

#include <csignal>
#include <set>

#include <pwd.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
    /** Limits the size of the files this process writes (RLIMIT_FSIZE), with SIGXFSZ
        ignored, so that a write past the limit fails with EFBIG. */
    class ScopedFileSizeLimit
    {
    public:
        // Saves the current limit and the SIGXFSZ handling, then lowers only the soft limit
        // (rlim_cur). While the signal is ignored, writes past the limit fail with an error
        // instead of the signal's default action, which ends the process.
        explicit ScopedFileSizeLimit (juce::int64 bytes)
        {
            getrlimit (RLIMIT_FSIZE, &previous);
            ignoredBefore = std::signal (SIGXFSZ, SIG_IGN);
            auto limited = previous;
            limited.rlim_cur = (rlim_t) bytes;
            EXPECT_EQ (setrlimit (RLIMIT_FSIZE, &limited), 0);
        }

        // Restores the limit and the signal's earlier handling.
        ~ScopedFileSizeLimit()
        {
            setrlimit (RLIMIT_FSIZE, &previous);
            std::signal (SIGXFSZ, ignoredBefore);
        }

    private:
        rlimit previous {};
        void (*ignoredBefore) (int) = nullptr;
    };

    // Lists the folder's direct, non-hidden children, so that any leftover file beside the target
    // shows up in the comparison.
    juce::StringArray namesIn (const juce::File& folder)
    {
        juce::StringArray names;
        for (const auto& f : folder.findChildFiles (juce::File::findFilesAndDirectories | juce::File::ignoreHiddenFiles, false, "*"))
            names.add (f.getFileName());
        return names;
    }

    // Exact comparison with no tolerance; a different channel count or length is a mismatch.
    bool sameSamples (const juce::AudioBuffer<float>& a, const juce::AudioBuffer<float>& b)
    {
        if (a.getNumChannels() != b.getNumChannels() || a.getNumSamples() != b.getNumSamples())
            return false;
        for (int ch = 0; ch < a.getNumChannels(); ++ch)
            if (! std::equal (a.getReadPointer (ch), a.getReadPointer (ch) + a.getNumSamples(), b.getReadPointer (ch)))
                return false;
        return true;
    }

    // The parameter is the file extension, including its dot.
    class OutputUnderASizeLimit : public ::testing::TestWithParam<const char*>
    {
    protected:
        void SetUp() override { ASSERT_TRUE (folder.createDirectory()); }

        TemporaryDataFolders folders;
        const juce::File folder = folders.root().getChildFile ("out");
    };
}

// First writes the file with no limit and records its size, its bytes and its decoded samples as
// the earlier file.
TEST_P (OutputUnderASizeLimit, FailsKeepingTheEarlierFileOrWritesItWhole)
{
    // 33768 stereo frames: several of the writer's chunks and of the stream's buffers.
    const auto signal = makeDemoSignal (48000.0, 2, 0.7035);
    const auto target = folder.getChildFile (juce::String ("song") + GetParam());
    ASSERT_EQ (AudioFiles::write (target, signal, 48000.0), "");
    const auto size = target.getSize();
    juce::MemoryBlock earlier;
    ASSERT_TRUE (target.loadFileAsData (earlier));
    AudioFiles::Audio whole;
    ASSERT_EQ (AudioFiles::read (target, whole), "");

    // Coarsely over the whole file, finely over its end: the last bytes held back, the
    // header written again at the end.
    std::set<juce::int64> limits;
    // The 32 coarse limits run from 0 to size × 31 / 32; for a size of 3200 they are 0, 100, …,
    // 3100. Next come steps of 61 over the last 4096 bytes, then every byte from size − 64 to size
    // + 2. The set drops duplicates, and jmax keeps the start at 0 or above for small files.
    for (juce::int64 k = 0; k < 32; ++k)
        limits.insert (size * k / 32);
    for (juce::int64 at = juce::jmax ((juce::int64) 0, size - 4096); at < size - 64; at += 61)
        limits.insert (at);
    for (juce::int64 at = size - 64; at <= size + 2; ++at)
        limits.insert (at);

    for (const auto limit : limits)
    {
        juce::String error;
        {
            // The limit lasts only for the write, so the checks and reads that follow are not
            // limited.
            const ScopedFileSizeLimit limited (limit);
            error = AudioFiles::write (target, signal, 48000.0);
        }
        // Only the target may remain in the folder.
        ASSERT_EQ (namesIn (folder), juce::StringArray (target.getFileName())) << "limit " << limit << ": " << error;
        // Below the size, the write must fail with EFBIG's message and leave the earlier bytes
        // exactly as they were. From the size up, it must succeed and decode to the same samples,
        // so a limit equal to the final size is enough.
        if (limit < size)
        {
            ASSERT_EQ (error, "cannot write \"" + target.getFullPathName() + "\": File too large") << "limit " << limit;
            juce::MemoryBlock now;
            ASSERT_TRUE (target.loadFileAsData (now));
            ASSERT_TRUE (now == earlier) << "limit " << limit << ": the earlier file changed";
        }
        else
        {
            ASSERT_EQ (error, "") << "limit " << limit;
            AudioFiles::Audio back;
            ASSERT_EQ (AudioFiles::read (target, back), "") << "limit " << limit;
            ASSERT_TRUE (sameSamples (back.samples, whole.samples)) << "limit " << limit;
        }
    }
}

// The name drops the leading dot: ".wav" gives "wav".
INSTANTIATE_TEST_SUITE_P (Formats, OutputUnderASizeLimit, ::testing::Values (".wav", ".flac", ".ogg"),
                          [] (const auto& info) { return std::string (info.param + 1); });

// A file rewritten after chmod 0640 keeps 0640. A new file written under umask 007 gets 0666 &
// ~007 = 0660. The umask is restored before any assertion, so a failure cannot leave it changed.
TEST (OutputPermissions, AReplacedFileKeepsItsOwnANewOneGetsTheUmasks)
{
    TemporaryDataFolders folders;
    const auto signal = makeDemoSignal (48000.0, 1, 0.01);
    auto modeOf = [] (const juce::File& f)
    {
        struct stat info {};
        EXPECT_EQ (stat (f.getFullPathName().toRawUTF8(), &info), 0);
        return info.st_mode & 0777;
    };

    const auto privateFile = folders.root().getChildFile ("private.wav");
    ASSERT_EQ (AudioFiles::write (privateFile, signal, 48000.0), "");
    ASSERT_EQ (chmod (privateFile.getFullPathName().toRawUTF8(), 0640), 0);
    ASSERT_EQ (AudioFiles::write (privateFile, signal, 48000.0), "");
    EXPECT_EQ (modeOf (privateFile), 0640u);

    const auto mask = umask (007);
    const auto fresh = folders.root().getChildFile ("fresh.flac");
    const auto error = AudioFiles::write (fresh, signal, 48000.0);
    umask (mask);
    ASSERT_EQ (error, "");
    EXPECT_EQ (modeOf (fresh), 0660u);
}

TEST (OutputPermissions, AReplacedFileKeepsItsOwnerAndGroupWhereTheUserMayGiveThem)
{
    // Only root can give the file to another user, so other users skip this test.
    if (geteuid() != 0)
        GTEST_SKIP() << "needs root: the earlier file belongs to another user (nobody)";
    const auto* nobody = getpwnam ("nobody");
    ASSERT_NE (nobody, nullptr);
    TemporaryDataFolders folders;
    const auto signal = makeDemoSignal (48000.0, 1, 0.01);
    const auto file = folders.root().getChildFile ("theirs.wav");
    const auto path = file.getFullPathName().toRawUTF8();

    ASSERT_EQ (AudioFiles::write (file, signal, 48000.0), "");
    // After the file is given to nobody with mode 0640 and then rewritten, its owner, group and
    // mode must all be unchanged.
    ASSERT_EQ (chown (path, nobody->pw_uid, nobody->pw_gid), 0);
    ASSERT_EQ (chmod (path, 0640), 0);
    ASSERT_EQ (AudioFiles::write (file, signal, 48000.0), "");
    struct stat info {};
    ASSERT_EQ (stat (path, &info), 0);
    EXPECT_EQ (info.st_uid, nobody->pw_uid);
    EXPECT_EQ (info.st_gid, nobody->pw_gid);
    EXPECT_EQ (info.st_mode & 0777, 0640u);
}
