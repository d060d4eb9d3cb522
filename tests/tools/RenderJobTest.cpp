/*
 * Tests the command-line host's render job end to end over the probe effect: runRender is called
 * with RenderSettings and the fixture's hooks, and the files it writes are read back. The cases
 * cover the demo render and what it reports, latency removal, output that must not depend on block
 * size, and failures that must write no output and leave the input unchanged. Further cases cover
 * writing through symbolic links and shared sticky folders, long file names, loading saved state,
 * and parsing the command line. The fixture counts the instances it creates, so a test can tell
 * whether a refusal came before any rendering.
 */
#include "RenderJobFixture.h"
#include "DemoSignal.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

// With no input, a demo signal is rendered: 0.5 s at 48000 Hz gives 24000 stereo frames. gain=12
// drives the signal into the clip, so the reported reduction exceeds 6 dB and the output peak sits
// just under 1.0.
TEST_F (RenderJobTest, DemoRenderWritesFloatWavOfTheSameLengthAndReportsWhatItSaw)
{
    auto settings = settingsFor ({}, "demo.wav");
    settings.assignments = { "gain=12" };
    const auto result = runRender (settings, hooks);

    ASSERT_EQ (result.exitCode, 0) << result.error;
    EXPECT_EQ (created, 2) << "a description pass, then the instance that renders";
    EXPECT_EQ (result.latency, ProbeProcessor::latency);
    ASSERT_TRUE (result.peakReduction.has_value());
    EXPECT_GT (*result.peakReduction, 6.0);

    const auto audio = readBack (settings.output);
    EXPECT_EQ (audio.sampleRate, 48000.0);
    EXPECT_EQ (audio.samples.getNumChannels(), 2);
    EXPECT_EQ (audio.samples.getNumSamples(), 24000);
    EXPECT_LE (audio.samples.getMagnitude (0, audio.samples.getNumSamples()), 1.0f);
    EXPECT_GT (audio.samples.getMagnitude (0, audio.samples.getNumSamples()), 0.99f);
}

TEST_F (RenderJobTest, LatencyIsRemovedUnlessAskedToKeepIt)
{
    // A 0.5 impulse sits at frame 1000 of 3000. At the default 0 dB with the hard clip it passes
    // unchanged, so the delay is its only change.
    const auto input = writeImpulse ("impulse.wav", 3000, 1000, 0.5f);

    for (const bool compensate : { true, false })
    {
        auto settings = settingsFor ("impulse.wav", compensate ? "aligned.wav" : "raw.wav");
        settings.compensateLatency = compensate;
        // Blocks of 100 make the 24-sample delay cross block boundaries.
        settings.blockSize = 100;
        ASSERT_EQ (runRender (settings, hooks).exitCode, 0);

        const auto audio = readBack (settings.output);
        ASSERT_EQ (audio.samples.getNumChannels(), 1);
        ASSERT_EQ (audio.samples.getNumSamples(), 3000);
        // Compensated output keeps the impulse at frame 1000 and the same length. Without
        // compensation it lands at 1024.
        const int expectedAt = compensate ? 1000 : 1000 + ProbeProcessor::latency;
        for (int i = 0; i < 3000; ++i)
            ASSERT_EQ (audio.samples.getSample (0, i), i == expectedAt ? 0.5f : 0.0f) << "sample " << i;
    }
}

class RenderBlockSizeTest : public RenderJobTest, public ::testing::WithParamInterface<int>
{
};

// Block sizes 1, 7, 24 (the latency), 1000 and 65536 must each give exactly the samples of a
// 512-block render with 6 dB and the soft clip, bit for bit, with no tolerance.
TEST_P (RenderBlockSizeTest, OutputDoesNotDependOnTheBlockSize)
{
    auto reference = settingsFor ({}, "reference.wav");
    reference.assignments = { "gain=6", "shape=soft" };
    reference.blockSize = 512;
    ASSERT_EQ (runRender (reference, hooks).exitCode, 0);

    auto other = reference;
    other.output = folder.getChildFile ("other.wav");
    other.blockSize = GetParam();
    ASSERT_EQ (runRender (other, hooks).exitCode, 0);

    const auto a = readBack (reference.output), b = readBack (other.output);
    ASSERT_EQ (a.samples.getNumSamples(), b.samples.getNumSamples());
    // The demo output is stereo, hence the two channels.
    for (int ch = 0; ch < 2; ++ch)
        for (int i = 0; i < a.samples.getNumSamples(); ++i)
            ASSERT_EQ (a.samples.getSample (ch, i), b.samples.getSample (ch, i)) << "channel " << ch << " sample " << i;
}

INSTANTIATE_TEST_SUITE_P (Sizes, RenderBlockSizeTest, ::testing::Values (1, 7, 24, 1000, 65536),
                          [] (const auto& info) { return "block" + std::to_string (info.param); });

//==============================================================================
struct FailureCase
{
    const char* name;
    // The cases below use 1 for file and state problems, and 2 for parameter, demo-length and
    // preset problems.
    int exitCode;
    const char* messagePart;
    // Changes the default settings, which render in.wav to out.wav, so that the case fails.
    std::function<void (RenderSettings&, const juce::File& folder)> arrange;
};

void PrintTo (const FailureCase& c, std::ostream* os)
{
    *os << c.name;
}

class RenderFailureTest : public RenderJobTest, public ::testing::WithParamInterface<FailureCase>
{
};

TEST_P (RenderFailureTest, FailsClearlyAndWritesNothing)
{
    writeImpulse ("in.wav", 1000, 10, 0.5f);
    const auto before = folder.getChildFile ("in.wav").loadFileAsString();
    auto settings = settingsFor ("in.wav", "out.wav");
    GetParam().arrange (settings, folder);

    const auto result = runRender (settings, hooks);

    EXPECT_EQ (result.exitCode, GetParam().exitCode);
    EXPECT_TRUE (result.error.contains (GetParam().messagePart)) << result.error;
    EXPECT_FALSE (folder.getChildFile ("out.wav").exists());
    EXPECT_EQ (folder.getChildFile ("in.wav").loadFileAsString(), before) << "the input must never change";
}

INSTANTIATE_TEST_SUITE_P (
    Cases, RenderFailureTest,
    ::testing::Values (
        FailureCase { "missingInput", 1, "no such file",
                      [] (RenderSettings& s, const juce::File& f) { s.input = f.getChildFile ("none.wav"); } },
        FailureCase { "inputNotAudio", 1, "not a readable",
                      [] (RenderSettings& s, const juce::File& f)
                      {
                          f.getChildFile ("text.wav").replaceWithText ("this is not audio");
                          s.input = f.getChildFile ("text.wav");
                      } },
        FailureCase { "inputIsAFolder", 1, "not a regular file",
                      [] (RenderSettings& s, const juce::File& f) { s.input = f; } },
        FailureCase { "outputIsTheInput", 1, "it is the input",
                      [] (RenderSettings& s, const juce::File&) { s.output = s.input; } },
        FailureCase { "outputIsTheInputThroughALink", 1, "it is the input",
                      [] (RenderSettings& s, const juce::File& f)
                      {
                          // link.wav names in.wav, so once it is resolved the output is the input
                          // and must be refused.
                          s.input.createSymbolicLink (f.getChildFile ("link.wav"), true);
                          s.output = f.getChildFile ("link.wav");
                      } },
        FailureCase { "outputFolderMissing", 1, "folder does not exist",
                      [] (RenderSettings& s, const juce::File& f) { s.output = f.getChildFile ("no/such/out.wav"); } },
        FailureCase { "outputFormatUnknown", 1, ".wav, .flac or .ogg",
                      [] (RenderSettings& s, const juce::File& f) { s.output = f.getChildFile ("out.mp3"); } },
        FailureCase { "outputNameEndsInASlash", 1, "its name ends in \"/\", so it names a folder",
                      [] (RenderSettings& s, const juce::File& f)
                      { s.output = juce::File::createFileWithoutCheckingPath (f.getFullPathName() + "/out.wav/"); } },
        FailureCase { "outputFolderIsAFile", 1, "\"in.wav\" is not a folder",
                      [] (RenderSettings& s, const juce::File& f) { s.output = f.getChildFile ("in.wav/out.wav"); } },
        FailureCase { "outputLinksToADevice", 1, "it is not a regular file",
                      [] (RenderSettings& s, const juce::File& f)
                      {
                          // /dev/full is a device, so a link to it is refused as an output even
                          // though it can be written.
                          juce::File ("/dev/full").createSymbolicLink (f.getChildFile ("full.wav"), true);
                          s.output = f.getChildFile ("full.wav");
                      } },
        FailureCase { "outputLinksRoundInACircle", 1, "more than 40 times",
                      [] (RenderSettings& s, const juce::File& f)
                      {
                          // a.wav and b.wav name each other, so resolving them never ends; the
                          // message cites a bound of 40 links.
                          f.getChildFile ("a.wav").createSymbolicLink (f.getChildFile ("b.wav"), true);
                          f.getChildFile ("b.wav").createSymbolicLink (f.getChildFile ("a.wav"), true);
                          s.output = f.getChildFile ("a.wav");
                      } },
        FailureCase { "inputHoldsTooManyFrames", 1, "it holds 2147483648 frames, more than the 2147483647 a render takes",
                      [] (RenderSettings& s, const juce::File& f)
                      {
                          // 8-bit mono: a header, then 2 GB of silence that takes no room on disk.
                          juce::MemoryOutputStream header;
                          header.write ("RIFF", 4);
                          // The RIFF size counts the 36 header bytes after this field plus 2^31
                          // data bytes. The cast is needed because writeInt takes a signed int.
                          header.writeInt ((int) (36u + (1u << 31)));
                          header.write ("WAVEfmt ", 8);
                          for (const int v : { 16, 0x00010001, 44100, 44100, 0x00080001 })
                              header.writeInt (v);
                          header.write ("data", 4);
                          // 2^31 bytes of 8-bit mono is 2147483648 frames, one more than the
                          // largest int, which is the number the error quotes.
                          header.writeInt ((int) (1u << 31));
                          const auto big = f.getChildFile ("big.wav");
                          big.replaceWithData (header.getData(), header.getDataSize());
                          // 44 is the header's length (4+4+8+20+4+4 bytes); truncate extends the
                          // file to the size the header declares.
                          ASSERT_EQ (truncate (big.getFullPathName().toRawUTF8(), 44 + (1ll << 31)), 0);
                          s.input = big;
                      } },
        FailureCase { "unknownParameter", 2, "unknown parameter \"volume\"",
                      [] (RenderSettings& s, const juce::File&) { s.assignments = { "volume=3" }; } },
        FailureCase { "unknownValue", 2, "choose one of: hard, soft",
                      [] (RenderSettings& s, const juce::File&) { s.assignments = { "shape=medium" }; } },
        FailureCase { "valueOutOfRange", 2, "outside the range",
                      [] (RenderSettings& s, const juce::File&) { s.assignments = { "gain=-100" }; } },
        FailureCase { "demoLongerThanABufferHolds", 2, "at this rate give at most 2796.2 s",
                      [] (RenderSettings& s, const juce::File&)
                      {
                          s.input = juce::File();
                          // 768000 Hz for 3600 s is 2764800000 frames, which is more than the
                          // 2147483647 a buffer holds. 2147483647 / 768000 is about 2796.2 s, the
                          // limit the message gives.
                          s.demoRate = 768000.0;
                          s.demoSeconds = 3600.0;
                      } },
        FailureCase { "stateMissing", 1, "cannot read state",
                      [] (RenderSettings& s, const juce::File& f) { s.state = f.getChildFile ("none.xml"); } },
        FailureCase { "stateNotXml", 1, "neither a state chunk nor an XML state",
                      [] (RenderSettings& s, const juce::File& f)
                      {
                          f.getChildFile ("bad.state").replaceWithText ("<<<");
                          s.state = f.getChildFile ("bad.state");
                      } },
        FailureCase { "stateNotUtf8", 1, "neither a state chunk nor an XML state",
                      [] (RenderSettings& s, const juce::File& f)
                      {
                          // The byte 0xff never occurs in UTF-8, so the text is rejected. sizeof
                          // minus 1 leaves out the terminating zero.
                          const char text[] = "<e-tork>\xff";
                          f.getChildFile ("bad.state").replaceWithData (text, sizeof (text) - 1);
                          s.state = f.getChildFile ("bad.state");
                      } },
        FailureCase { "stateDeepBehindAStrayQuote", 1, "neither a state chunk nor an XML state",
                      [] (RenderSettings& s, const juce::File& f)
                      {
                          // A stray quote is followed by 100000 nested elements, and loading must
                          // still end with the same refusal.
                          f.getChildFile ("deep.state").replaceWithText ("<e-tork><p t=\"v\"x\">"
                                                                        + juce::String::repeatedString ("<a>", 100000));
                          s.state = f.getChildFile ("deep.state");
                      } },
        FailureCase { "stateTooLargeAsAChunk", 1, "more than the 16777216 a state chunk may hold",
                      [] (RenderSettings& s, const juce::File& f)
                      {
                          // Each quote becomes "&quot;" in the chunk: 3 MB of text, 18 MB of chunk.
                          f.getChildFile ("quotes.xml").replaceWithText ("<e-tork-probe gain='"
                                                                        + juce::String::repeatedString ("\"", 3000000) + "'/>");
                          s.state = f.getChildFile ("quotes.xml");
                      } },
        FailureCase { "stateOfAnotherProduct", 1, "it belongs to \"other-fx\"",
                      [] (RenderSettings& s, const juce::File& f)
                      {
                          // The root tag differs from the probe's name, and the message quotes the
                          // tag found.
                          f.getChildFile ("other.xml").replaceWithText ("<other-fx gain=\"0.9\"/>");
                          s.state = f.getChildFile ("other.xml");
                      } },
        FailureCase { "presetsUnsupported", 2, "no preset files",
                      [] (RenderSettings& s, const juce::File& f) { s.preset = f.getChildFile ("p.xml"); } }),
    [] (const auto& info) { return std::string (info.param.name); });

// A valid WAV of zero frames gets its own message, with the full path quoted.
TEST_F (RenderJobTest, AnInputOfNoFramesIsCalledEmpty)
{
    auto settings = settingsFor ("empty.wav", "out.wav");
    ASSERT_EQ (AudioFiles::write (settings.input, juce::AudioBuffer<float> (1, 0), 44100.0), "");
    const auto result = runRender (settings, hooks);
    EXPECT_EQ (result.exitCode, 1);
    EXPECT_EQ (result.error, "cannot use input \"" + settings.input.getFullPathName() + "\": it holds no samples");
}

TEST_F (RenderJobTest, WritesThroughASymbolicLinkToTheFileItNames)
{
    // The link stays; the file it names (in another folder) is replaced, through a new
    // file beside it.
    const auto elsewhere = folder.getChildFile ("elsewhere");
    ASSERT_TRUE (elsewhere.createDirectory());
    writeImpulse ("elsewhere/real.wav", 100, 0, 0.5f);
    // link.wav in the test folder names elsewhere/real.wav, and the demo render goes to link.wav.
    ASSERT_TRUE (elsewhere.getChildFile ("real.wav").createSymbolicLink (folder.getChildFile ("link.wav"), true));

    const auto result = runRender (settingsFor ({}, "link.wav"), hooks);
    ASSERT_EQ (result.exitCode, 0) << result.error;
    EXPECT_TRUE (folder.getChildFile ("link.wav").isSymbolicLink());
    EXPECT_EQ (readBack (elsewhere.getChildFile ("real.wav")).samples.getNumSamples(), 24000);
    // Only elsewhere and link.wav remain in the folder, and only real.wav in elsewhere, so the new
    // file beside real.wav took its place and nothing else was left over.
    EXPECT_EQ (folder.getNumberOfChildFiles (juce::File::findFilesAndDirectories), 2);
    EXPECT_EQ (elsewhere.getNumberOfChildFiles (juce::File::findFilesAndDirectories), 1);
}

//==============================================================================
namespace
{
    /** A layout of folders, links and earlier files around the input "target.wav". */
    struct LinkCase
    {
        const char* name;
        std::vector<const char*> folders;
        std::vector<std::pair<const char*, const char*>> links; // a link, and the name it holds
        std::vector<const char*> earlier;                       // files holding "earlier"
        const char* output;                                     // as given on the command line
        const char* written;                                    // the file the render goes to; empty: refused
        const char* errorPart;
    };

    void PrintTo (const LinkCase& c, std::ostream* os) { *os << c.name; }

    class OutputThroughLinks : public RenderJobTest, public ::testing::WithParamInterface<LinkCase>
    {
    };
}

// Builds the folders, links and "earlier" files, renders target.wav to the given output, and
// compares the whole tree before and after, so any stray write shows up.
TEST_P (OutputThroughLinks, WritesTheFileTheKernelFindsAndNothingElse)
{
    // A link's name leads from the folder it lies in, whatever names led to that folder.
    const auto& c = GetParam();
    for (auto* f : c.folders)
        ASSERT_TRUE (folder.getChildFile (f).createDirectory());
    for (auto& [link, to] : c.links)
        ASSERT_EQ (symlink (to, folder.getChildFile (link).getFullPathName().toRawUTF8()), 0) << link;
    for (auto* f : c.earlier)
        ASSERT_TRUE (folder.getChildFile (f).replaceWithText ("earlier"));
    writeImpulse ("target.wav", 1000, 10, 0.5f);
    auto before = treeOf (folder);

    auto settings = settingsFor ("target.wav", {});
    // The output goes through parseRenderArguments as typed, so "alias/../x.wav" must reach the
    // render unflattened; upFromALinkedFolderAsGiven expects it in real, as the kernel resolves
    // it.
    settings.output = parseRenderArguments ({ "-o", folder.getFullPathName() + "/" + c.output }).settings.output;
    const auto result = runRender (settings, hooks);

    auto after = treeOf (folder);
    // A refusal must exit with 1, name the problem and leave the tree exactly as it was.
    if (*c.written == 0)
    {
        EXPECT_EQ (result.exitCode, 1);
        EXPECT_TRUE (result.error.contains (c.errorPart)) << result.error;
        EXPECT_EQ (after, before);
        return;
    }
    ASSERT_EQ (result.exitCode, 0) << result.error;
    // 1000 frames, because the render keeps the input's length.
    EXPECT_EQ (readBack (folder.getChildFile (c.written)).samples.getNumSamples(), 1000);
    after.erase (c.written);
    before.erase (c.written);
    EXPECT_EQ (after, before) << "only the file named is written: the input, the links and the rest stay";
}

// In the first case, alias leads to real/sub, and real/sub/out.wav holds ../target.wav. From
// real/sub that names real/target.wav, an "earlier" file, not the input in the test folder; in the
// last case, ../../target.wav does reach the input and is refused.
INSTANTIATE_TEST_SUITE_P (
    Layouts, OutputThroughLinks,
    ::testing::Values (
        LinkCase { "relativeLinkInAFolderReachedThroughALink", { "real/sub" },
                   { { "alias", "real/sub" }, { "real/sub/out.wav", "../target.wav" } }, { "real/target.wav" },
                   "alias/out.wav", "real/target.wav", "" },
        LinkCase { "upTwoFromALinkedParent", { "deep/a/b", "top" },
                   { { "top/home", "../deep/a/b" }, { "deep/a/b/out.wav", "../../x.wav" } }, {},
                   "top/home/out.wav", "deep/x.wav", "" },
        LinkCase { "upFromALinkedFolderAsGiven", { "real/sub" }, { { "alias", "real/sub" } }, {},
                   "alias/../x.wav", "real/x.wav", "" },
        LinkCase { "danglingLinkMakesTheFileItNames", { "real" }, { { "out.wav", "real/new.wav" } }, {},
                   "out.wav", "real/new.wav", "" },
        LinkCase { "toTheInputFromALinkedFolder", { "real/sub" },
                   { { "alias", "real/sub" }, { "real/sub/out.wav", "../../target.wav" } }, {},
                   "alias/out.wav", "", "it is the input file" }),
    [] (const auto& info) { return std::string (info.param.name); });

namespace
{
    /** A link in the folder "shared", of an owner and mode of its own, that leads out of it. */
    struct SharedFolderCase
    {
        const char* name;
        mode_t mode;           // of the folder
        bool folderOfNobody;   // else the test's own
        bool linkOfNobody;     // else the test's own
        const char* output;    // "shared/render.wav" -> ../earlier.wav, "shared/dir" -> ../inner
        const char* written;   // empty: refused
    };

    void PrintTo (const SharedFolderCase& c, std::ostream* os) { *os << c.name; }

    class OutputThroughSharedFolders : public RenderJobTest, public ::testing::WithParamInterface<SharedFolderCase>
    {
    };
}

TEST_P (OutputThroughSharedFolders, FollowsOnlyLinksTheKernelWouldFollowThere)
{
    // As fs.protected_symlinks has it, whatever the system's setting: in a sticky folder
    // that all may write to, a link is followed only when it is the user's own or the
    // folder owner's. Another user's link to a file of the victim's is refused.
    if (geteuid() != 0)
        GTEST_SKIP() << "needs root: the links of another user (nobody) are made with lchown";
    // nobody is the other user whose folder and links the cases need; the test cannot go on
    // without it.
    const auto* nobody = getpwnam ("nobody");
    ASSERT_NE (nobody, nullptr);
    const auto& c = GetParam();

    const auto shared = folder.getChildFile ("shared");
    ASSERT_TRUE (shared.createDirectory());
    ASSERT_TRUE (folder.getChildFile ("inner").createDirectory());
    ASSERT_TRUE (folder.getChildFile ("earlier.wav").replaceWithText ("earlier"));
    ASSERT_TRUE (folder.getChildFile ("inner/out.wav").replaceWithText ("earlier"));
    if (c.folderOfNobody)
    {
        // The folder passes to nobody only in cases that ask for it; otherwise it stays the test's
        // own.
        ASSERT_EQ (chown (shared.getFullPathName().toRawUTF8(), nobody->pw_uid, nobody->pw_gid), 0);
    }
    // 01777 lets everyone write and sets the sticky bit. 0777 lacks the sticky bit, so the link
    // rule does not apply in the last case.
    ASSERT_EQ (chmod (shared.getFullPathName().toRawUTF8(), c.mode), 0);
    for (auto [link, to] : { std::pair ("shared/render.wav", "../earlier.wav"), std::pair ("shared/dir", "../inner") })
    {
        const auto path = folder.getChildFile (link).getFullPathName();
        ASSERT_EQ (symlink (to, path.toRawUTF8()), 0);
        if (c.linkOfNobody)
        {
            // lchown changes the owner of the link itself, not of the file it names.
            ASSERT_EQ (lchown (path.toRawUTF8(), nobody->pw_uid, nobody->pw_gid), 0);
        }
    }
    const auto before = treeOf (folder);

    const auto result = runRender (settingsFor ({}, c.output), hooks);
    if (*c.written == 0)
    {
        EXPECT_EQ (result.exitCode, 1);
        EXPECT_TRUE (result.error.contains ("it goes through a symbolic link that another user made in a shared folder")) << result.error;
        EXPECT_EQ (created, 0) << "refused before anything is rendered";
        EXPECT_EQ (treeOf (folder), before);
        return;
    }
    ASSERT_EQ (result.exitCode, 0) << result.error;
    EXPECT_EQ (readBack (folder.getChildFile (c.written)).samples.getNumSamples(), 24000);
}

// In theFolderOwnersLink, both the folder and the link belong to nobody, so the link is followed
// into earlier.wav. In ownLink, the test's own link is followed although the folder is nobody's.
INSTANTIATE_TEST_SUITE_P (
    Links, OutputThroughSharedFolders,
    ::testing::Values (SharedFolderCase { "anotherUsersLink", 01777, false, true, "shared/render.wav", "" },
                       SharedFolderCase { "anotherUsersFolderLinkOnTheWay", 01777, false, true, "shared/dir/out.wav", "" },
                       SharedFolderCase { "theFolderOwnersLink", 01777, true, true, "shared/render.wav", "earlier.wav" },
                       SharedFolderCase { "ownLink", 01777, true, false, "shared/dir/out.wav", "inner/out.wav" },
                       SharedFolderCase { "anotherUsersLinkWithoutTheStickyBit", 0777, false, true, "shared/render.wav",
                                          "earlier.wav" }),
    [] (const auto& info) { return std::string (info.param.name); });

class LongOutputName : public RenderJobTest, public ::testing::WithParamInterface<int>
{
};

TEST_P (LongOutputName, RendersUpToTheLongestNameItsFileSystemTakes)
{
    // _PC_NAME_MAX gives the longest single name, in bytes, that this folder's file system takes.
    const auto longest = pathconf (folder.getFullPathName().toRawUTF8(), _PC_NAME_MAX);
    const int length = GetParam();
    // length includes the four bytes of ".wav", so the name is exactly length bytes. With a limit
    // of 255, 250 and 255 pass and 256 is the first refused.
    const auto name = juce::String::repeatedString ("n", length - 4) + ".wav";
    const auto result = runRender (settingsFor ({}, name), hooks);
    if (length <= longest)
    {
        ASSERT_EQ (result.exitCode, 0) << result.error;
        EXPECT_EQ (readBack (folder.getChildFile (name)).samples.getNumSamples(), 24000);
    }
    else
    {
        EXPECT_EQ (result.exitCode, 1);
        EXPECT_TRUE (result.error.contains ("File name too long (its file system takes names of up to")) << result.error;
        EXPECT_EQ (created, 0) << "refused before anything is rendered";
    }
    // One file on success and none on refusal, so no temporary file is left behind either way.
    EXPECT_EQ (folder.getNumberOfChildFiles (juce::File::findFilesAndDirectories), length <= longest ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P (Bytes, LongOutputName, ::testing::Values (250, 255, 256),
                          [] (const auto& info) { return std::to_string (info.param); });

//==============================================================================
class StateFileTest : public RenderJobTest, public ::testing::WithParamInterface<bool>
{
};

TEST_P (StateFileTest, LoadsSavedStateAsXmlOrAsChunk)
{
    // Values other than the defaults, so a load that changes nothing is noticed.
    ProbeProcessor source;
    *source.gain = -9.0f;
    *source.shape = 1;
    juce::MemoryBlock chunk;
    source.getStateInformation (chunk);

    const auto file = folder.getChildFile ("saved.state");
    // true writes the raw chunk; false turns it into XML text first, so loadStateFile is checked
    // on both forms.
    if (GetParam())
        file.replaceWithData (chunk.getData(), chunk.getSize());
    else
        ASSERT_TRUE (juce::AudioProcessor::getXmlFromBinary (chunk.getData(), (int) chunk.getSize())->writeTo (file));

    ProbeProcessor target;
    ASSERT_TRUE (loadStateFile (target, file).isEmpty());
    EXPECT_FLOAT_EQ (target.gain->get(), -9.0f);
    EXPECT_EQ (target.shape->getIndex(), 1);
}

INSTANTIATE_TEST_SUITE_P (Forms, StateFileTest, ::testing::Bool(),
                          [] (const auto& info) { return info.param ? "chunk" : "xml"; });

//==============================================================================
struct ArgumentCase
{
    const char* name;
    std::vector<const char*> arguments;
    const char* errorPart; // empty: parses
};

void PrintTo (const ArgumentCase& c, std::ostream* os)
{
    *os << c.name;
}

class RenderArgumentsTest : public ::testing::TestWithParam<ArgumentCase>
{
};

TEST_P (RenderArgumentsTest, ParsesOrSaysWhatIsWrong)
{
    // A program name goes first, as main receives it in argv.
    std::vector<const char*> commandLine { "etork-render" };
    commandLine.insert (commandLine.end(), GetParam().arguments.begin(), GetParam().arguments.end());
    const auto parsed = parseCommandLine ((int) commandLine.size(), commandLine.data());
    if (*GetParam().errorPart == 0)
    {
        EXPECT_TRUE (parsed.error.isEmpty()) << parsed.error;
    }
    else
    {
        EXPECT_TRUE (parsed.error.contains (GetParam().errorPart)) << parsed.error;
    }
}

// The cases show that 4.8e4 is accepted while a bare trailing "e" is not. After "--", a name
// starting with a dash is taken as the input, and a second name is refused as an extra input.
INSTANTIATE_TEST_SUITE_P (
    Cases, RenderArgumentsTest,
    ::testing::Values (ArgumentCase { "everything", { "in.wav", "-o", "out.flac", "-b", "64", "--set", "gain=1", "--set=shape=soft",
                                                      "--offline", "--no-compensate", "--state", "s.xml" }, "" },
                       ArgumentCase { "blockZero", { "-b", "0" }, "from 1 to 65536" },
                       ArgumentCase { "blockFraction", { "--block", "1.5" }, "whole number" },
                       ArgumentCase { "blockNotANumber", { "--block", "many" }, "needs a number" },
                       ArgumentCase { "missingValue", { "--output" }, "needs a value" },
                       ArgumentCase { "setWithoutEquals", { "--set", "gain" }, "NAME=VALUE" },
                       ArgumentCase { "unknownOption", { "--loud" }, "unknown option --loud" },
                       ArgumentCase { "twoInputs", { "a.wav", "b.wav" }, "only one input" },
                       ArgumentCase { "threeChannels", { "--channels", "3" }, "from 1 to 2" },
                       ArgumentCase { "channelsFraction", { "--channels", "1.5" }, "--channels needs a whole number from 1 to 2, got \"1.5\"" },
                       ArgumentCase { "secondsWithTextAfter", { "--seconds", "1-2" }, "--seconds needs a number from 0.01 to 3600" },
                       ArgumentCase { "rateWithAnExponentSign", { "--rate=48000e" }, "--rate needs a number from 8000 to 768000" },
                       ArgumentCase { "rateWithAnExponent", { "--rate", "4.8e4" }, "" },
                       ArgumentCase { "optionAfterTheOptionsEnd", { "--", "-x.wav", "--offline" }, "only one input file can be given (\"--offline\" is extra)" },
                       ArgumentCase { "inputThatLooksLikeAnOption", { "-x.wav" }, "unknown option -x.wav (a name that begins with \"-\" goes after \"--\")" },
                       ArgumentCase { "outputNameEmpty", { "-o", "" }, "-o needs a file name" },
                       ArgumentCase { "stateNameEmpty", { "--state=" }, "--state needs a file name" },
                       ArgumentCase { "inputNameEmpty", { "" }, "the input file's name is empty" },
                       ArgumentCase { "outputNameNotUtf8", { "-o", "\xff.wav" }, "\"\\xff.wav\" is not UTF-8 text" },
                       ArgumentCase { "inputNameUtf8", { "caf\xc3\xa9.wav" }, "" }),
    [] (const auto& info) { return std::string (info.param.name); });

TEST (RenderArguments, ReadsValuesIntoSettings)
{
    // --set may come as a separate argument or joined with "="; both are collected in order.
    // compensateLatency stays on unless --no-compensate is given.
    const auto parsed = parseRenderArguments ({ "in.wav", "-b", "64", "--set", "gain=1", "--set=shape=soft", "--offline" });
    ASSERT_TRUE (parsed.error.isEmpty());
    EXPECT_EQ (parsed.settings.input.getFileName(), "in.wav");
    EXPECT_EQ (parsed.settings.blockSize, 64);
    EXPECT_EQ (parsed.settings.assignments, juce::StringArray ({ "gain=1", "shape=soft" }));
    EXPECT_TRUE (parsed.settings.offline);
    EXPECT_TRUE (parsed.settings.compensateLatency);
}

TEST (RenderArguments, TakeANameThatBeginsWithADashOnceTheOptionsEnd)
{
    const auto parsed = parseRenderArguments ({ "-b", "64", "--", "-in.wav" });
    ASSERT_EQ (parsed.error, "");
    EXPECT_EQ (parsed.settings.input.getFileName(), "-in.wav");
    EXPECT_EQ (parsed.settings.blockSize, 64);
}

TEST (DemoSignal, IsTheSameEveryTimeAndGoesAboveFullScale)
{
    // Two calls with the same arguments must match; 1 s at 48000 Hz is 48000 frames. A peak above
    // 1.2 gives the probe's clip something to reduce.
    const auto a = makeDemoSignal (48000.0, 2, 1.0), b = makeDemoSignal (48000.0, 2, 1.0);
    ASSERT_EQ (a.getNumSamples(), 48000);
    EXPECT_GT (a.getMagnitude (0, 0, a.getNumSamples()), 1.2f);
    // A step of 97 samples checks frames spread over the whole second without comparing every one.
    for (int i = 0; i < a.getNumSamples(); i += 97)
    {
        ASSERT_EQ (a.getSample (0, i), b.getSample (0, i));
        ASSERT_EQ (a.getSample (1, i), b.getSample (1, i));
    }
}
