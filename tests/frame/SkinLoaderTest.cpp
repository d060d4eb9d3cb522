// The skin's pictures: decoded only while a view holds them, at the size it needs, shared
// by the skins of the process that show the same files, and let go with the last view.
#include <gtest/gtest.h>

#include "MessagePump.h"
#include "ThreadNames.h"
#include "frame/Skin.h"
#include "frame/SkinFixture.h"

#include <sys/stat.h>

#include <atomic>

namespace
{
using GatedPlainSkin = GatedSkin<Skin>;

// Pumps messages until the loader's progress is exactly 1.0, with a limit of 20000, and returns
// whether it got there.
bool waitForPictures (Skin& skin)
{
    return MessagePump::runUntil ([&] { return skin.getLoaderProgress() == 1.0; }, 20000);
}

/** Records the progress seen by each change message of the loader. */
struct ProgressWatcher : juce::ChangeListener
{
    // Listens on the skin's loader for its whole life, so the skin must outlive the watcher.
    explicit ProgressWatcher (Skin& s) : skin (s) { skin.getLoader().addChangeListener (this); }
    ~ProgressWatcher() override { skin.getLoader().removeChangeListener (this); }
    // Progress is read when the message is delivered, not when it is posted, so change messages
    // that were merged record only the latest value.
    void changeListenerCallback (juce::ChangeBroadcaster*) override { seen.push_back (skin.getLoaderProgress()); }

    Skin& skin;
    std::vector<double> seen;
};

// A skin file with three controls, named prefix1 to prefix3, each with a 4 × 4 graphic area; the
// tests find their strips under the same stems.
juce::String threeControls (const juce::String& prefix)
{
    return "<skin bounds='0,0,100,100'><comps><a id='" + prefix + "1' graphicarea='0,0,4,4'/><a id='" + prefix
           + "2' graphicarea='0,0,4,4'/><a id='" + prefix + "3' graphicarea='0,0,4,4'/></comps></skin>";
}

class SkinLoader : public ::testing::Test
{
protected:
    // Each strip is 2 frames of 4 × 4, so 4 × 8 in all, and the background is an empty 6 × 6 RGB
    // picture; both skin files sit in one folder and share that background.
    SkinLoader()
    {
        for (auto stem : { "a1", "a2", "a3", "b1", "b2", "b3" })
            fixture.writeStrip (stem, 4, 4, 2);
        SkinFolder::writePng (fixture.folder.getChildFile ("background.jpg"), juce::Image (juce::Image::RGB, 6, 6, true));
        first = fixture.folder.getChildFile ("first.vexoskin");
        first.replaceWithText (threeControls ("a"));
        second = fixture.folder.getChildFile ("second.vexoskin");
        second.replaceWithText (threeControls ("b"));
    }

    // Opening the gate lets any decoder still waiting finish; once pending messages are delivered,
    // no decoding thread may be left.
    ~SkinLoader() override
    {
        gate.open = true;
        dispatchMessages();
        EXPECT_EQ (SkinImages::countRunningThreads(), 0);
    }

    SkinFolder fixture;
    juce::File first, second;
    DecodeGate gate;
};

TEST_F (SkinLoader, ReadingASkinDecodesNothingUntilAViewHoldsItsPictures)
{
    Skin skin;
    // 0 ms keeps nothing after the last use, so the set goes as soon as the use's block ends.
    skin.keepPicturesMs = 0;
    ASSERT_TRUE (skin.loadFromFile (first));
    // Loading the file alone starts no loader thread and builds no picture set.
    EXPECT_EQ (countThreadsNamed ("skinloader"), 0);
    EXPECT_EQ (SkinImages::countSets(), 0);
    EXPECT_EQ (skin.getImages(), nullptr);
    EXPECT_EQ (skin.getLoaderProgress(), 0.0);

    {
        // An ImageUse at density 1.0 is what starts decoding; ending it drops the set.
        Skin::ImageUse use (skin, 1.0);
        ASSERT_TRUE (waitForPictures (skin));
        EXPECT_EQ (SkinImages::countSets(), 1);
    }
    EXPECT_EQ (SkinImages::countSets(), 0);
    EXPECT_EQ (skin.getImages(), nullptr);
    EXPECT_EQ (skin.getLoaderProgress(), 0.0);
}

TEST_F (SkinLoader, ProgressReachesExactlyOneWithEveryPictureDecoded)
{
    Skin skin;
    // Made before loading, so it sees every progress message.
    ProgressWatcher watcher (skin);
    ASSERT_TRUE (skin.loadFromFile (first));
    Skin::ImageUse use (skin, 1.0);
    ASSERT_TRUE (waitForPictures (skin));

    const auto* images = skin.getImages();
    ASSERT_NE (images, nullptr);
    // The empty stem finds the background, 6 wide as written.
    ASSERT_NE (images->find ({}), nullptr);
    EXPECT_EQ (images->find ({})->image.getWidth(), 6);
    for (auto stem : { "a1", "a2", "a3" })
    {
        ASSERT_NE (images->find (stem), nullptr) << stem;
        // Two frames of 4 pixels give a height of 8 at scale 1.0.
        EXPECT_EQ (images->find (stem)->image.getHeight(), 8) << stem;
        EXPECT_EQ (images->find (stem)->scale, 1.0) << stem;
    }

    // Views wait for exactly 1.0: the last message they get must show it.
    dispatchMessages();
    // At least one message must have arrived.
    ASSERT_FALSE (watcher.seen.empty());
    EXPECT_EQ (watcher.seen.back(), 1.0);
}

TEST_F (SkinLoader, SkinsOfOneFileShareOnePictureSetThatGoesWithTheLastUse)
{
    Skin a, b;
    a.keepPicturesMs = b.keepPicturesMs = 0;
    ASSERT_TRUE (a.loadFromFile (first));
    ASSERT_TRUE (b.loadFromFile (first));

    auto useA = std::make_unique<Skin::ImageUse> (a, 1.0);
    auto useB = std::make_unique<Skin::ImageUse> (b, 1.0);
    ASSERT_TRUE (waitForPictures (a));
    ASSERT_TRUE (waitForPictures (b));
    // Same file and same density: both skins point at one set.
    EXPECT_EQ (a.getImages(), b.getImages());
    EXPECT_EQ (SkinImages::countSets(), 1);
    // This copy of the Image shares the strip's pixel data, so the reference count later shows
    // whether anything else still holds it.
    const auto strip = a.getImages()->find ("a1")->image;

    useA.reset();
    // Ending a's use clears a's pointer but leaves the set, with the same pixels, for b.
    EXPECT_EQ (a.getImages(), nullptr);
    ASSERT_NE (b.getImages(), nullptr);
    EXPECT_EQ (b.getImages()->find ("a1")->image, strip);

    useB.reset();
    EXPECT_EQ (SkinImages::countSets(), 0);
    EXPECT_EQ (strip.getReferenceCount(), 1); // only this test's copy is left
}

TEST_F (SkinLoader, PicturesStayAWhileAfterTheLastUseForTheNextOne)
{
    Skin skin;
    // 300 ms of grace after the last use.
    skin.keepPicturesMs = 300;
    ASSERT_TRUE (skin.loadFromFile (first));
    auto use = std::make_unique<Skin::ImageUse> (skin, 1.0);
    ASSERT_TRUE (waitForPictures (skin));
    const auto* kept = skin.getImages();

    // An editor closed and opened again at once: the same pictures, with nothing decoded.
    use.reset();
    // A new use within the grace period takes back the kept set.
    use = std::make_unique<Skin::ImageUse> (skin, 1.0);
    EXPECT_EQ (skin.getImages(), kept);
    EXPECT_EQ (SkinImages::countSets(), 1);

    // Closed for good: they go soon after.
    use.reset();
    EXPECT_EQ (SkinImages::countSets(), 1);
    // Polls until the set is let go, with a limit of 10000.
    ASSERT_TRUE (MessagePump::runUntil ([] { return SkinImages::countSets() == 0; }, 10000));
    EXPECT_EQ (skin.getImages(), nullptr);
}

TEST_F (SkinLoader, ALowDensityDecodesSmallerPicturesWithWholeFrames)
{
    Skin skin;
    ASSERT_TRUE (skin.loadFromFile (first));
    // At half density the 4 × 8 strips become 2 × 4 at scale 0.5.
    Skin::ImageUse use (skin, 0.5);
    ASSERT_TRUE (waitForPictures (skin));

    const auto* strip = skin.getImages()->find ("a1");
    ASSERT_NE (strip, nullptr);
    EXPECT_EQ (strip->scale, 0.5);
    ASSERT_EQ (strip->image.getBounds(), juce::Rectangle<int> (2, 4));
    // Frame k of the file is filled with stripRed (k): each half keeps its own.
    EXPECT_EQ (strip->image.getPixelAt (1, 1).getRed(), SkinFolder::stripRed (0));
    // Row 2 of the 4-row result lies in the second half, which comes from frame 1: red 15, where
    // row 1 gives stripRed (0) = 5.
    EXPECT_EQ (strip->image.getPixelAt (1, 2).getRed(), SkinFolder::stripRed (1));
}

TEST_F (SkinLoader, ADenserViewShowsTheSmallerPicturesUntilTheLargerAreDecoded)
{
    // The gate starts closed; it is opened below so the half-density set decodes freely.
    GatedPlainSkin skin (gate);
    ASSERT_TRUE (skin.loadFromFile (first));
    gate.open = true;
    Skin::ImageUse use (skin, 0.5);
    ASSERT_TRUE (waitForPictures (skin));
    const auto* small = skin.getImages();

    gate.open = false;
    // With the gate shut the denser set cannot finish, so the skin keeps showing the 0.5 set and
    // still reports full progress for it.
    use.setDevicePixels (2.0);
    EXPECT_EQ (skin.getImages(), small);
    EXPECT_EQ (skin.getLoaderProgress(), 1.0);
    EXPECT_EQ (skin.getImages()->getScale(), 0.5);

    gate.open = true;
    ASSERT_TRUE (MessagePump::runUntil ([&] { return skin.getImages() != small; }, 20000));
    // Density 2.0 gives scale 1.0 here, not 2.0.
    EXPECT_EQ (skin.getImages()->getScale(), 1.0);

    // Back to a low density: smaller pictures again, not the larger kept for nothing.
    use.setDevicePixels (0.25);
    ASSERT_TRUE (MessagePump::runUntil ([&] { return skin.getImages()->getScale() == 0.25; }, 20000));
}

TEST_F (SkinLoader, ReReadingWhileDecodingStopsTheOldPicturesAndDecodesTheNewControls)
{
    GatedPlainSkin skin (gate);
    ASSERT_TRUE (skin.loadFromFile (first));
    Skin::ImageUse use (skin, 1.0);
    // Waits until a decoder has started on the first skin's pictures, where the closed gate holds
    // it.
    ASSERT_TRUE (MessagePump::runUntil ([&] { return gate.entered > 0; }));

    // Re-reading raises the stop flag, so the waiting decoder counts itself as stopped, and
    // progress falls below 1 for the new controls.
    ASSERT_TRUE (skin.loadFromFile (second));
    EXPECT_GT (gate.stopped.load(), 0);
    EXPECT_LT (skin.getLoaderProgress(), 1.0);

    gate.open = true;
    ASSERT_TRUE (waitForPictures (skin));
    // The finished set holds only the second file's strips.
    EXPECT_EQ (skin.getImages()->find ("a1"), nullptr);
    for (auto stem : { "b1", "b2", "b3" })
        ASSERT_NE (skin.getImages()->find (stem), nullptr) << stem;
}

TEST_F (SkinLoader, TheLastUseLetGoWhileDecodingStopsTheThreads)
{
    GatedPlainSkin skin (gate);
    ASSERT_TRUE (skin.loadFromFile (first));
    {
        Skin::ImageUse use (skin, 1.0);
        ASSERT_TRUE (MessagePump::runUntil ([&] { return gate.entered > 0; }));
        // The closed gate keeps at least one decoding thread running inside the block.
        EXPECT_GT (SkinImages::countRunningThreads(), 0);
    }
    // By the time the last use has ended, no decoding thread may be left, whether counted by
    // SkinImages or by thread name.
    EXPECT_EQ (SkinImages::countRunningThreads(), 0);
    EXPECT_EQ (countThreadsNamed ("skinloader"), 0);
    EXPECT_GT (gate.stopped.load(), 0);
}

TEST_F (SkinLoader, AReplacedStripIsNotTakenFromAnEarlierSet)
{
    Skin a, b;
    ASSERT_TRUE (a.loadFromFile (first));
    ASSERT_TRUE (b.loadFromFile (first));
    Skin::ImageUse useA (a, 1.0);
    ASSERT_TRUE (waitForPictures (a));

    // Rewritten with 3 frames and a later time, so a1 must be decoded anew: b gets a set of its
    // own with 12 rows rather than a's set.
    fixture.writeStrip ("a1", 4, 4, 3);
    fixture.folder.getChildFile ("a1.jpg").setLastModificationTime (juce::Time::getCurrentTime() + juce::RelativeTime::seconds (5));
    Skin::ImageUse useB (b, 1.0);
    ASSERT_TRUE (waitForPictures (b));
    EXPECT_NE (a.getImages(), b.getImages());
    EXPECT_EQ (b.getImages()->find ("a1")->image.getHeight(), 12);
}

TEST_F (SkinLoader, ASkinWithoutControlsCompletesWithItsBackground)
{
    Skin skin;
    // With no controls, the background alone must bring progress to 1.
    ASSERT_TRUE (skin.loadFromFile (fixture.writeSkinFile ("<skin bounds='0,0,10,10'/>")));
    Skin::ImageUse use (skin, 1.0);
    ASSERT_TRUE (waitForPictures (skin));
    ASSERT_NE (skin.getImages()->find ({}), nullptr);
    EXPECT_TRUE (skin.getImages()->find ({})->image.isValid());
}

TEST_F (SkinLoader, APipeAsBackgroundDoesNotHoldTheDecoding)
{
    auto background = fixture.folder.getChildFile ("background.jpg");
    background.deleteFile();
    // A named pipe stands where the background was; opening it for reading waits for a writer, and
    // the test expects decoding to complete with a null background anyway.
    ASSERT_EQ (::mkfifo (background.getFullPathName().toRawUTF8(), 0600), 0);

    Skin skin;
    ASSERT_TRUE (skin.loadFromFile (first));
    Skin::ImageUse use (skin, 1.0);
    ASSERT_TRUE (waitForPictures (skin));
    EXPECT_TRUE (skin.getImages()->find ({})->image.isNull());
}

//==============================================================================
/** Made before any picture set, so destroyed after the exit guard: as JUCE's string pool,
    which decoding touches, is in a plug-in. */
struct DestroyedLate
{
    ~DestroyedLate()
    {
        // Exit code 3 marks a decoding thread still running when static destruction reaches this
        // object.
        if (SkinImages::countRunningThreads() > 0)
            std::_Exit (3);
    }
};

/** Registered before DestroyedLate, so run after it: the test runner's own JUCE teardown
    cannot run at exit, so the process ends here. */
void endBeforeTheRunnersTeardown()
{
    // _Exit skips any exit handlers and static destructors still left to run.
    std::_Exit (0);
}

// Passes only with exit code 0. The handler is registered before the static is built, so the
// static is destroyed first; its destructor would exit with 3 if a decoding thread still ran, and
// the handler then exits with 0.
TEST (SkinImagesAtExit, NoDecodingThreadRunsWhenTheProcessExitsWithPicturesBeingDecoded)
{
    // The threadsafe style re-runs the test binary for the death test, so the child starts without
    // the parent's threads.
    GTEST_FLAG_SET (death_test_style, "threadsafe");
    EXPECT_EXIT (
        {
            std::atexit (endBeforeTheRunnersTeardown);
            static DestroyedLate late;
            SkinImages* set = nullptr;
            {
                // The folder goes before the exit, which skips destructors: the decoder
                // below never reads the strip.
                SkinFolder fixture;
                const auto strip = fixture.writeStrip ("knob", 4, 4, 2);
                // Never finishes on its own: only a stop request ends it.
                set = new SkinImages ({ { "knob", strip, 4 } }, 1.0,
                                      [] (const juce::File&, SkinFiles::Shrink, const std::atomic<bool>& stop)
                                      {
                                          // Spins until the stop flag is raised, so the thread
                                          // ends only when SkinImages asks it to stop.
                                          while (! stop.load())
                                              juce::Thread::sleep (1);
                                          return juce::Image();
                                      });
            }
            while (SkinImages::countRunningThreads() == 0)
                juce::Thread::sleep (1);
            juce::ignoreUnused (set); // left alive, as a host that exits with an editor open leaves it
            std::exit (0);
        },
        ::testing::ExitedWithCode (0), "");
}
}
