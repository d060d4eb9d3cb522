#include <gtest/gtest.h>

#include "frame/Skin.h"
#include "frame/SkinFixture.h"

#include <atomic>

namespace
{
/** Shared by the controls of a test skin: makes their image loading slow on request and
    records whether a control was deleted while the loader was inside it. */
struct LoadGate
{
    std::atomic<int> holdMilliseconds { 0 };
    juce::WaitableEvent entered { true };
    std::atomic<bool> deletedWhileLoading { false };
    std::atomic<int> loads { 0 };
};

class SlowComp : public SkinComp
{
public:
    SlowComp (Skin* skin, LoadGate& g) : SkinComp (skin), gate (g) {}

    ~SlowComp() override
    {
        if (loading.load())
            gate.deletedWhileLoading = true;
    }

    juce::Image loadImage() override
    {
        loading = true;
        gate.entered.signal();
        // A decode that does not look at the stop request, like a real one.
        juce::Thread::sleep (gate.holdMilliseconds.load());
        auto image = SkinComp::loadImage();
        ++gate.loads;
        loading = false;
        return image;
    }

private:
    LoadGate& gate;
    std::atomic<bool> loading { false };
};

class SlowSkin : public Skin
{
public:
    explicit SlowSkin (LoadGate& g) : gate (g) {}
    ~SlowSkin() override { stopLoader(); }

    std::unique_ptr<SkinComp> createComp() override { return std::make_unique<SlowComp> (this, gate); }

private:
    LoadGate& gate;
};

bool waitForProgress (Skin& skin, double target)
{
    for (int i = 0; i < 10000; ++i)
    {
        if (skin.getLoaderProgress() == target)
            return true;
        juce::Thread::sleep (1);
    }
    return false;
}

/** Records the progress seen by each change message of the loader. */
struct ProgressWatcher : juce::ChangeListener
{
    explicit ProgressWatcher (Skin& s) : skin (s) { skin.getLoader().addChangeListener (this); }
    ~ProgressWatcher() override { skin.getLoader().removeChangeListener (this); }
    void changeListenerCallback (juce::ChangeBroadcaster*) override { seen.push_back (skin.getLoaderProgress()); }

    Skin& skin;
    std::vector<double> seen;
};

juce::String threeControls (const juce::String& prefix)
{
    return "<skin bounds='0,0,100,100'><comps><a id='" + prefix + "1'/><a id='" + prefix + "2'/><a id='"
           + prefix + "3'/></comps></skin>";
}

class SkinLoader : public ::testing::Test
{
protected:
    SkinLoader()
    {
        for (auto stem : { "a1", "a2", "a3", "b1", "b2", "b3" })
            fixture.writeStrip (stem, 4, 4, 2);
        SkinFolder::writePng (fixture.folder.getChildFile ("background.jpg"), juce::Image (juce::Image::RGB, 5, 5, true));
        first = fixture.folder.getChildFile ("first.vexoskin");
        first.replaceWithText (threeControls ("a"));
        second = fixture.folder.getChildFile ("second.vexoskin");
        second.replaceWithText (threeControls ("b"));
    }

    SkinFolder fixture;
    juce::File first, second;
    LoadGate gate;
};

TEST_F (SkinLoader, ProgressReachesExactlyOneWithEveryImageLoaded)
{
    Skin skin;
    ProgressWatcher watcher (skin);
    ASSERT_TRUE (skin.loadFromFile (first));
    ASSERT_TRUE (waitForProgress (skin, 1.0));

    EXPECT_TRUE (skin.loadBackground().isValid());
    for (int i = 0; i < skin.getCompList().size(); ++i)
        EXPECT_EQ (skin.getCompList().getItem (i)->loadImage().getHeight(), 8) << i;

    // Views wait for exactly 1.0: the last message they get must show it.
    dispatchMessages();
    ASSERT_FALSE (watcher.seen.empty());
    EXPECT_EQ (watcher.seen.back(), 1.0);
}

TEST_F (SkinLoader, SkinWithoutControlsCompletesAfterTheBackground)
{
    Skin skin;
    ASSERT_TRUE (skin.loadFromFile (fixture.writeSkinFile ("<skin bounds='0,0,10,10'/>")));
    ASSERT_TRUE (waitForProgress (skin, 1.0));
    EXPECT_TRUE (skin.loadBackground().isValid());
}

TEST_F (SkinLoader, APipeAsBackgroundDoesNotHoldTheLoader)
{
    auto background = fixture.folder.getChildFile ("background.jpg");
    background.deleteFile();
    ASSERT_EQ (::mkfifo (background.getFullPathName().toRawUTF8(), 0600), 0);

    Skin skin;
    ASSERT_TRUE (skin.loadFromFile (first));
    ASSERT_TRUE (waitForProgress (skin, 1.0));
    EXPECT_TRUE (skin.loadBackground().isNull());
}

TEST_F (SkinLoader, ProgressOfAFinishedRunIsClearedBeforeTheNextRunStarts)
{
    SlowSkin skin (gate);
    ASSERT_TRUE (skin.loadFromFile (first));
    ASSERT_TRUE (waitForProgress (skin, 1.0));

    gate.holdMilliseconds = 200;
    ASSERT_TRUE (skin.loadFromFile (second));
    // The new controls have no images yet: 1.0 here would let views paint them half-loaded.
    EXPECT_LT (skin.getLoaderProgress(), 1.0);

    ASSERT_TRUE (waitForProgress (skin, 1.0));
}

TEST_F (SkinLoader, ReReadingWhileTheLoaderRunsWaitsForItBeforeDeletingControls)
{
    SlowSkin skin (gate);
    gate.holdMilliseconds = 300; // longer than any fixed wait for the loader would allow
    ASSERT_TRUE (skin.loadFromFile (first));
    ASSERT_TRUE (gate.entered.wait (10000));

    gate.holdMilliseconds = 0;
    ASSERT_TRUE (skin.loadFromFile (second));
    EXPECT_FALSE (gate.deletedWhileLoading.load());

    ASSERT_TRUE (waitForProgress (skin, 1.0));
    ASSERT_EQ (skin.getCompList().size(), 3);
    for (int i = 0; i < 3; ++i)
    {
        EXPECT_EQ (skin.getCompList().getItem (i)->getName(), "b" + juce::String (i + 1));
        EXPECT_TRUE (skin.getCompList().getItem (i)->loadImage().isValid());
    }
}

TEST_F (SkinLoader, DestroyingTheSkinWhileTheLoaderRunsWaitsForIt)
{
    {
        SlowSkin skin (gate);
        gate.holdMilliseconds = 300;
        ASSERT_TRUE (skin.loadFromFile (first));
        ASSERT_TRUE (gate.entered.wait (10000));
    }
    EXPECT_FALSE (gate.deletedWhileLoading.load());
    // The loader stopped after the control it was in: the others were never loaded.
    EXPECT_EQ (gate.loads.load(), 1);
}

TEST_F (SkinLoader, RepeatedReadsWhileLoadingEndWithTheLastSkinLoaded)
{
    SlowSkin skin (gate);
    gate.holdMilliseconds = 2;
    for (int i = 0; i < 20; ++i)
        ASSERT_TRUE (skin.loadFromFile (i % 2 == 0 ? first : second));

    ASSERT_TRUE (waitForProgress (skin, 1.0));
    EXPECT_FALSE (gate.deletedWhileLoading.load());
    EXPECT_EQ (skin.getCompList().getItem (0)->getName(), "b1");
    dispatchMessages();
}
}
