// Where etork-render's names lead: relative ones from the working folder itself (and nowhere
// once it is deleted), links in /proc as the kernel follows them, and an earlier file that
// the kernel would not let it replace, found before the render.
#include "RenderJobFixture.h"

#include <algorithm>
#include <optional>

#include <fcntl.h>
#include <linux/capability.h>
#include <linux/fs.h>
#include <pwd.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace
{
    /** Makes a folder the working folder for the object's life. */
    class ScopedWorkingFolder
    {
    public:
        // Opens the current folder as a descriptor before the chdir, so the destructor returns to
        // that folder itself rather than to a path. The tests below delete or rename a folder
        // while inside it.
        explicit ScopedWorkingFolder (const juce::File& folder) : previous (open (".", O_PATH | O_DIRECTORY | O_CLOEXEC))
        {
            // EXPECT rather than ASSERT: a failed chdir is reported, and the object is still
            // built, so the destructor's fchdir still runs.
            EXPECT_EQ (chdir (folder.getFullPathName().toRawUTF8()), 0);
        }

        ~ScopedWorkingFolder()
        {
            // Returns by descriptor, so it works even if the earlier folder was renamed meanwhile;
            // the descriptor is closed only after the return.
            EXPECT_EQ (fchdir (previous), 0);
            close (previous);
        }

    private:
        const int previous;
    };

    /** The command line's arguments, "@" in them standing for `folder`'s path. */
    ParsedArguments parse (const std::vector<const char*>& arguments, const juce::File& folder)
    {
        // Every "@" in every argument is replaced, not only a leading one. With folder at /t/f,
        // "@/out.wav" becomes "/t/f/out.wav", a full name that does not depend on the working
        // folder.
        juce::StringArray list;
        for (auto* a : arguments)
            list.add (juce::String (a).replace ("@", folder.getFullPathName()));
        return parseRenderArguments (list);
    }

    struct GoneCase
    {
        const char* name;
        // Arguments are parsed after the working folder is removed, so relative names in them have
        // no folder to lead from.
        std::vector<const char*> arguments; // given in the deleted folder "gone"
        const char* named;                  // the name the refusal quotes
        // Tested by its first character, so an empty string means the render must be refused.
        const char* written;                // the file rendered; empty: refused
    };

    // Lets gtest print a case by its name instead of by its bytes.
    void PrintTo (const GoneCase& c, std::ostream* os) { *os << c.name; }

    class FromADeletedWorkingFolder : public RenderJobTest, public ::testing::WithParamInterface<GoneCase>
    {
    };
}

TEST_P (FromADeletedWorkingFolder, RelativeNamesAreRefusedBeforeTheRender)
{
    // The folder's path is gone with it: its relative names once led to the root's.
    const auto& c = GetParam();
    writeImpulse ("in.wav", 1000, 10, 0.5f);
    const auto gone = folder.getChildFile ("gone");
    ASSERT_TRUE (gone.createDirectory());

    RenderResult result;
    std::map<std::string, std::string> before;
    {
        // The working folder must be entered before it is removed; a chdir into it afterwards
        // would fail.
        const ScopedWorkingFolder inside (gone);
        // From here the process's working folder is a deleted directory.
        ASSERT_EQ (rmdir (gone.getFullPathName().toRawUTF8()), 0);
        // Taken after the rmdir, so the missing "gone" is part of the baseline and not counted as
        // a change.
        before = treeOf (folder);
        auto parsed = parse (c.arguments, folder);
        // Parsing must succeed; the refusal has to come from runRender, which sees the deleted
        // folder.
        ASSERT_EQ (parsed.error, "");
        // Set for every case. It keeps the demo case's render short and is there for cases that
        // render the demo.
        parsed.settings.demoSeconds = 0.1;
        // Runs while still inside the deleted folder; the closing brace then returns to the
        // earlier folder.
        result = runRender (parsed.settings, hooks);
    }

    auto after = treeOf (folder);
    if (*c.written == 0)
    {
        EXPECT_EQ (result.exitCode, 1);
        // The message quotes the name exactly as given, e.g. "../y.wav", or the default name
        // derived from nothing ("etork-demo.wav").
        EXPECT_EQ (result.error, juce::String ("cannot use \"") + c.named + "\": the working folder (where etork-render was "
                                     "started) has been deleted; start it in a folder that exists, or give the full name");
        // The fixture's count must stay zero: the refusal comes before any rendering.
        EXPECT_EQ (created, 0) << "refused before anything is rendered";
        EXPECT_EQ (after, before);
        return;
    }
    ASSERT_EQ (result.exitCode, 0) << result.error;
    EXPECT_EQ (readBack (folder.getChildFile (c.written)).samples.getNumSamples(), 1000);
    // The written output is the only change allowed; everything else must match the snapshot.
    after.erase (c.written);
    EXPECT_EQ (after, before);
}

// Every relative name is refused: outputs, inputs, state files, a preset name, and defaults
// derived from a relative input. Only full names render, and an output defaulted beside a full
// input lands as "in-etork.wav" next to it.
INSTANTIATE_TEST_SUITE_P (
    Names, FromADeletedWorkingFolder,
    ::testing::Values (GoneCase { "demoToItsDefaultName", {}, "etork-demo.wav", "" },
                       GoneCase { "output", { "-o", "x.wav" }, "x.wav", "" },
                       GoneCase { "outputInTheFolderAbove", { "-o", "../y.wav" }, "../y.wav", "" },
                       GoneCase { "inputInTheFolderAbove", { "../in.wav", "-o", "@/out.wav" }, "../in.wav", "" },
                       GoneCase { "inputAndItsDefaultOutput", { "../in.wav" }, "../in.wav", "" },
                       GoneCase { "state", { "--state", "../state.xml", "-o", "@/out.wav" }, "../state.xml", "" },
                       GoneCase { "preset", { "--preset", "drum bus", "-o", "@/out.wav" }, "drum bus", "" },
                       GoneCase { "fullNames", { "@/in.wav", "-o", "@/out.wav" }, "", "out.wav" },
                       GoneCase { "fullInputBesideWhichItsOutputGoes", { "@/in.wav" }, "", "in-etork.wav" }),
    [] (const auto& info) { return std::string (info.param.name); });

TEST_F (RenderJobTest, RelativeNamesLeadFromTheWorkingFolderItselfNotFromItsPath)
{
    // The folder is renamed between the start and the render: the names lead on from it, and
    // the messages show its path as it is now.
    const auto before = folder.getChildFile ("before"), now = folder.getChildFile ("now");
    ASSERT_TRUE (before.createDirectory());
    writeImpulse ("before/in.wav", 1000, 10, 0.5f);
    // Lives to the end of the test, so the render runs inside the folder whatever it is called by
    // then.
    const ScopedWorkingFolder inside (before);
    // Relative names are parsed while the folder is still "before".
    const auto parsed = parse ({ "in.wav", "-o", "out.wav" }, folder);
    ASSERT_EQ (parsed.error, "");
    // Renames the working folder under the process; following "before/in.wav" as a path would now
    // find nothing.
    ASSERT_TRUE (before.moveFileTo (now));

    const auto result = runRender (parsed.settings, hooks);
    ASSERT_EQ (result.exitCode, 0) << result.error;
    EXPECT_EQ (readBack (now.getChildFile ("out.wav")).samples.getNumSamples(), 1000);
    // The description must show the folder's path as it is now ("now"), not as it was when the
    // names were given.
    const auto said = describeResult (parsed.settings, result);
    EXPECT_TRUE (said.contains ("rendered " + now.getChildFile ("in.wav").getFullPathName() + " (")) << said;
    EXPECT_TRUE (said.contains ("wrote " + now.getChildFile ("out.wav").getFullPathName() + " (")) << said;
}

//==============================================================================
namespace
{
    /** What a descriptor the link /proc/self/fd/N stands for is open on. */
    enum class Opened
    {
        // Created and then unlinked while kept open; its /proc link text ends in "(deleted)".
        deletedFile,
        namedFile,
        pipeEnd,
        folder
    };

    struct ProcCase
    {
        const char* name;
        Opened opened;
        // "link/out.wav" uses the descriptor's target as a folder, through the symlink and then
        // the /proc link.
        const char* output;    // "link" is /proc/self/fd/N
        const char* written;   // the file rendered; empty: refused
        const char* errorPart;
    };

    void PrintTo (const ProcCase& c, std::ostream* os) { *os << c.name; }

    class OutputThroughProc : public RenderJobTest, public ::testing::WithParamInterface<ProcCase>
    {
    protected:
        // Closes every descriptor openWhat opened before the fixture's own teardown runs.
        void TearDown() override
        {
            for (const int d : descriptors)
                close (d);
            RenderJobTest::TearDown();
        }

        /** A descriptor open on what the case asks for. */
        int openWhat (Opened what)
        {
            const auto path = [this] (const char* name) { return folder.getChildFile (name).getFullPathName(); };
            // Only the pipe fills both ends; every other case fills ends[0], the one returned.
            int ends[2] = { -1, -1 };
            switch (what)
            {
                case Opened::deletedFile:
                    // The file gets no O_TRUNC-free reuse question: it is created and at once
                    // unlinked, leaving an open descriptor on a file with no name.
                    ends[0] = open (path ("gone.wav").toRawUTF8(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
                    unlink (path ("gone.wav").toRawUTF8());
                    break;
                case Opened::namedFile:
                    // Has content and is opened without O_TRUNC, so the open alone does not empty
                    // it; the later tree check can see any change.
                    folder.getChildFile ("named.wav").replaceWithText ("earlier");
                    ends[0] = open (path ("named.wav").toRawUTF8(), O_WRONLY | O_CLOEXEC);
                    break;
                case Opened::pipeEnd:
                    EXPECT_EQ (pipe2 (ends, O_CLOEXEC), 0);
                    // The write end is kept only so TearDown closes it; the read end is the one
                    // linked to.
                    descriptors.push_back (ends[1]);
                    break;
                case Opened::folder:
                    folder.getChildFile ("real").createDirectory();
                    ends[0] = open (path ("real").toRawUTF8(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
                    break;
            }
            descriptors.push_back (ends[0]);
            return ends[0];
        }

        // Every descriptor opened for the case, closed in TearDown.
        std::vector<int> descriptors;
    };
}

TEST_P (OutputThroughProc, FollowsTheLinksAsTheKernelDoesNotByTheirText)
{
    // The text of such a link describes what it leads to ("/x/gone.wav (deleted)",
    // "pipe:[7]"): it names no file. Followed as text, it made a file of that name.
    const auto& c = GetParam();
    const int descriptor = openWhat (c.opened);
    ASSERT_GE (descriptor, 0);
    const auto link = "/proc/self/fd/" + std::to_string (descriptor);
    // Makes folder/link a symlink to /proc/self/fd/N, a chain of two links that the kernel
    // resolves to the open object.
    ASSERT_EQ (symlink (link.c_str(), folder.getChildFile ("link").getFullPathName().toRawUTF8()), 0);
    // Taken after the symlink exists, so the link is part of the baseline.
    auto before = treeOf (folder);

    const auto result = runRender (settingsFor ({}, c.output), hooks);

    auto after = treeOf (folder);
    if (*c.written == 0)
    {
        EXPECT_EQ (result.exitCode, 1);
        EXPECT_TRUE (result.error.contains (c.errorPart)) << result.error;
        EXPECT_EQ (created, 0) << "refused before anything is rendered";
        EXPECT_EQ (after, before);
        return;
    }
    ASSERT_EQ (result.exitCode, 0) << result.error;
    EXPECT_EQ (readBack (folder.getChildFile (c.written)).samples.getNumSamples(), 24000);
    after.erase (c.written);
    EXPECT_EQ (after, before);
}

// Deleted and named files reached through /proc are refused with the same message, and a pipe is
// refused as not regular. A folder descriptor is followed to real/out.wav, while a file's
// descriptor used as a folder is refused.
INSTANTIATE_TEST_SUITE_P (
    Descriptors, OutputThroughProc,
    ::testing::Values (
        ProcCase { "toADeletedFile", Opened::deletedFile, "link", "", "it is a link in /proc to a file a program has open" },
        ProcCase { "toAFileWithAName", Opened::namedFile, "link", "", "it is a link in /proc to a file a program has open" },
        ProcCase { "toAPipe", Opened::pipeEnd, "link", "", "it is not a regular file" },
        ProcCase { "toAFolder", Opened::folder, "link/out.wav", "real/out.wav", "" },
        ProcCase { "toAFileAsAFolder", Opened::namedFile, "link/out.wav", "", "is not a folder" }),
    [] (const auto& info) { return std::string (info.param.name); });

//==============================================================================
namespace
{
    /** Takes a capability from this thread's effective set for the object's life: the
        kernel checks a thread's own. */
    class WithoutCapability
    {
    public:
        // Reads the thread's current sets into saved, copies them, and clears one bit in the
        // effective set of the copy. For CAP_FOWNER (3) that is word 0, mask 1<<3.
        explicit WithoutCapability (int capability)
        {
            EXPECT_EQ (syscall (SYS_capget, &header, saved), 0);
            std::copy (std::begin (saved), std::end (saved), less);
            less[CAP_TO_INDEX (capability)].effective &= ~CAP_TO_MASK (capability);
            EXPECT_EQ (syscall (SYS_capset, &header, less), 0);
        }

        // Restores all sets as read, putting the capability back into the effective set.
        ~WithoutCapability() { EXPECT_EQ (syscall (SYS_capset, &header, saved), 0); }

    private:
        // Version 3 header; pid 0 names the calling thread.
        __user_cap_header_struct header { _LINUX_CAPABILITY_VERSION_3, 0 };
        __user_cap_data_struct saved[_LINUX_CAPABILITY_U32S_3] {}, less[_LINUX_CAPABILITY_U32S_3] {};
    };

    /** Sets a file's or folder's attributes (chattr); false where its file system has none. */
    bool setAttributes (const juce::File& file, int flags)
    {
        // A read-only descriptor is enough for FS_IOC_SETFLAGS. False is returned if either the
        // open or the ioctl fails.
        const int d = open (file.getFullPathName().toRawUTF8(), O_RDONLY | O_CLOEXEC);
        // The ioctl replaces the whole flag set, so passing 0 clears every attribute.
        const bool set = d >= 0 && ioctl (d, FS_IOC_SETFLAGS, &flags) == 0;
        if (d >= 0)
            close (d);
        return set;
    }

    /** An earlier render, "shared/song.wav" (0666), in a folder of a mode and owner of its own. */
    struct ReplaceCase
    {
        const char* name;
        mode_t mode;              // of the folder
        bool folderOfNobody;      // else the test's own
        bool fileOfNobody;        // else the test's own
        bool mayActOnAnyFile;     // CAP_FOWNER kept
        int fileAttributes;       // FS_IOC_SETFLAGS
        int folderAttributes;
        const char* errorPart;    // empty: replaced
    };

    void PrintTo (const ReplaceCase& c, std::ostream* os) { *os << c.name; }

    class ReplacingAnEarlierFile : public RenderJobTest, public ::testing::WithParamInterface<ReplaceCase>
    {
    protected:
        void TearDown() override
        {
            // Clears the attributes first, since an immutable or append-only file, or a file in an
            // append-only folder, cannot be removed by the fixture's teardown.
            setAttributes (shared.getChildFile ("song.wav"), 0);
            setAttributes (shared, 0);
            RenderJobTest::TearDown();
        }

        juce::File shared;
    };
}

TEST_P (ReplacingAnEarlierFile, IsRefusedBeforeTheRenderWhereTheKernelWouldNotLetItBe)
{
    // Found once the render was written and on the disk, the refusal cost the whole render.
    if (geteuid() != 0)
        GTEST_SKIP() << "needs root: the folder and the file belong to another user (nobody)";
    // The other user: file and folder are given to nobody so that they are not the test's own.
    const auto* nobody = getpwnam ("nobody");
    ASSERT_NE (nobody, nullptr);
    const auto& c = GetParam();

    shared = folder.getChildFile ("shared");
    const auto song = shared.getChildFile ("song.wav");
    ASSERT_TRUE (shared.createDirectory());
    ASSERT_TRUE (song.replaceWithText ("earlier"));
    // Mode 0666 means permission bits alone let anyone write; any refusal must come from the
    // sticky bit or the attributes.
    ASSERT_EQ (chmod (song.getFullPathName().toRawUTF8(), 0666), 0);
    if (c.fileOfNobody)
    {
        ASSERT_EQ (chown (song.getFullPathName().toRawUTF8(), nobody->pw_uid, nobody->pw_gid), 0);
    }
    if (c.folderOfNobody)
    {
        ASSERT_EQ (chown (shared.getFullPathName().toRawUTF8(), nobody->pw_uid, nobody->pw_gid), 0);
    }
    // Applied after the chowns, so the case's mode is the folder's final mode.
    ASSERT_EQ (chmod (shared.getFullPathName().toRawUTF8(), c.mode), 0);
    // Set after ownership and mode, because an immutable file refuses chmod and chown afterwards.
    if ((c.fileAttributes != 0 && ! setAttributes (song, c.fileAttributes))
        || (c.folderAttributes != 0 && ! setAttributes (shared, c.folderAttributes)))
        GTEST_SKIP() << "this file system keeps no append-only or immutable attributes";
    const auto before = treeOf (folder);

    RenderResult result;
    {
        // Dropped only around the render; root keeps CAP_FOWNER otherwise, and that capability
        // overrides the sticky rule.
        std::optional<WithoutCapability> without;
        if (! c.mayActOnAnyFile)
            without.emplace (CAP_FOWNER);
        result = runRender (settingsFor ({}, "shared/song.wav"), hooks);
    }

    if (*c.errorPart != 0)
    {
        EXPECT_EQ (result.exitCode, 1);
        EXPECT_TRUE (result.error.contains (c.errorPart)) << result.error;
        EXPECT_EQ (created, 0) << "refused before anything is rendered";
        EXPECT_EQ (treeOf (folder), before);
        return;
    }
    ASSERT_EQ (result.exitCode, 0) << result.error;
    EXPECT_EQ (readBack (song).samples.getNumSamples(), 24000);
}

// The sticky refusal needs both folder and file to be nobody's and CAP_FOWNER to be dropped; any
// one of those missing lets the file be replaced. Attribute cases keep the capability and are
// still refused.
INSTANTIATE_TEST_SUITE_P (
    Owners, ReplacingAnEarlierFile,
    ::testing::Values (
        ReplaceCase { "anotherUsersFileInAnotherUsersStickyFolder", 01777, true, true, false, 0, 0,
                      "it belongs to another user, in a folder with the sticky bit (as /tmp), where only its owner may replace it" },
        ReplaceCase { "anotherUsersFileInOwnStickyFolder", 01777, false, true, false, 0, 0, "" },
        ReplaceCase { "ownFileInAnotherUsersStickyFolder", 01777, true, false, false, 0, 0, "" },
        ReplaceCase { "anotherUsersFileWithoutTheStickyBit", 0777, true, true, false, 0, 0, "" },
        ReplaceCase { "anotherUsersFileInAStickyFolderByWhomMayActOnAnyFile", 01777, true, true, true, 0, 0, "" },
        ReplaceCase { "appendOnlyFile", 0755, false, false, true, FS_APPEND_FL, 0, "it is marked immutable or append-only" },
        ReplaceCase { "immutableFile", 0755, false, false, true, FS_IMMUTABLE_FL, 0, "it is marked immutable or append-only" },
        ReplaceCase { "appendOnlyFolder", 0755, false, false, true, 0, FS_APPEND_FL,
                      "its folder is marked append-only (chattr +a), which keeps its files from being replaced" }),
    [] (const auto& info) { return std::string (info.param.name); });
