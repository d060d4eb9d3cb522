/*
 * Exercises VEXOFrame as a host sees it: its buses and the layouts it accepts, the state a new
 * frame starts in, bypass as a view of the power switch, and the change messages each setter
 * sends. It also covers the attached product, which the frame owns, receives name, programs,
 * reset, preparation and release from, and deletes when replaced or when the frame dies. A
 * lifecycle test checks what is still alive while the product's destructor runs. Editor sizes read
 * from saved state or set by the editor are clamped.
 */
#include "FrameTestSupport.h"
#include "MessagePump.h"
#include "TemporaryDataFolders.h"

#include "frame/AudioFormatManagerEx.h"
#include "model/ContextEditorManager.h"
#include "model/ContextEditorManagerScene.h"
#include "model/OnOffParameter.h"
#include "model/SimpleParameter.h"
#include "model/Translate.h"

#include <gtest/gtest.h>

namespace
{
    // Members are built in order, so the data folders exist before the frame is constructed and
    // are destroyed only after it.
    struct FrameTest : ::testing::Test
    {
        TemporaryDataFolders folders;
        VEXOFrame frame;
    };

    TEST_F (FrameTest, hasOneStereoInputAndOutputBus)
    {
        ASSERT_EQ (frame.getBusCount (true), 1);
        ASSERT_EQ (frame.getBusCount (false), 1);

        for (bool isInput : { true, false })
        {
            auto* bus = frame.getBus (isInput, 0);
            EXPECT_EQ (bus->getName(), isInput ? "input1" : "output1");
            EXPECT_EQ (bus->getCurrentLayout(), juce::AudioChannelSet::stereo());
            EXPECT_TRUE (bus->isEnabled());
            EXPECT_TRUE (bus->isEnabledByDefault());
        }
        EXPECT_EQ (frame.getTotalNumInputChannels(), 2);
        EXPECT_EQ (frame.getTotalNumOutputChannels(), 2);
    }

    TEST (FrameBuses, everyStereoPairOfTheFirstConfigurationIsABusAndOnlyTheFirstIsOn)
    {
        // The configuration before the double underscore has 4 inputs and 6 outputs, which as
        // stereo pairs give 4 / 2 = 2 input buses and 6 / 2 = 3 output buses; the second
        // configuration adds none.
        const auto buses = VEXOFrame::makeBuses ("4_6__2_2");
        ASSERT_EQ (buses.inputLayouts.size(), 2);
        ASSERT_EQ (buses.outputLayouts.size(), 3);
        EXPECT_EQ (buses.inputLayouts[1].busName, "input2");
        EXPECT_TRUE (buses.inputLayouts[0].isActivatedByDefault);
        EXPECT_FALSE (buses.inputLayouts[1].isActivatedByDefault);
        EXPECT_EQ (buses.outputLayouts[2].busName, "output3");

        // An empty configuration string yields no buses at all.
        EXPECT_TRUE (VEXOFrame::makeBuses ("").inputLayouts.isEmpty());
        EXPECT_TRUE (VEXOFrame::makeBuses ("1_1").inputLayouts.isEmpty());   // no stereo pair
    }

    //==============================================================================
    struct LayoutCase
    {
        const char* label;
        int inputs, outputs;   // channels of the one bus each side; 0 is a disabled bus
        bool withBuses;
        bool supported;
    };

    // Any count other than 6 goes through canonicalChannelSet, where 0 gives an empty set that
    // JUCE treats as a disabled bus.
    juce::AudioChannelSet channelSet (int channels)
    {
        return channels == 6 ? juce::AudioChannelSet::create5point1()
                             : juce::AudioChannelSet::canonicalChannelSet (channels);
    }

    struct BusLayouts : ::testing::TestWithParam<LayoutCase> {};

    TEST_P (BusLayouts, matchOneConfiguration)
    {
        VEXOFrame frame;
        const auto& c = GetParam();
        juce::AudioProcessor::BusesLayout layout;
        // Without buses the layout stays empty on both sides, so it can match no configuration.
        if (c.withBuses)
        {
            layout.inputBuses.add (channelSet (c.inputs));
            layout.outputBuses.add (channelSet (c.outputs));
        }
        EXPECT_EQ (frame.isBusesLayoutSupported (layout), c.supported);

        // The host's way in: a refused layout leaves the buses as they were.
        if (c.withBuses)
        {
            // Only an attempted layout can be refused, so the empty case skips this host path.
            EXPECT_EQ (frame.setBusesLayout (layout), c.supported);
            // A refused layout leaves the default stereo input, so monoToStereo still reports 2
            // channels while the accepted monoToMono reports 1.
            EXPECT_EQ (frame.getTotalNumInputChannels(), c.supported ? c.inputs : 2);
        }
    }

    // Only matching stereo or mono pairs pass; differing counts, disabled buses, 6-channel
    // surround and an empty layout are refused. Each case is named after its label.
    INSTANTIATE_TEST_SUITE_P (Frame, BusLayouts, ::testing::Values (
        LayoutCase { "stereoToStereo", 2, 2, true, true },
        LayoutCase { "monoToMono", 1, 1, true, true },
        LayoutCase { "monoToStereo", 1, 2, true, false },
        LayoutCase { "stereoToMono", 2, 1, true, false },
        LayoutCase { "bothDisabled", 0, 0, true, false },
        LayoutCase { "surround", 6, 6, true, false },
        LayoutCase { "noBuses", 0, 0, false, false }),
        [] (const auto& info) { return std::string (info.param.label); });

    //==============================================================================
    TEST_F (FrameTest, startsPoweredWithHelpOffAnEmptyHistoryAndTheDefaultEditorSize)
    {
        EXPECT_TRUE (frame.getPower().isOn());
        EXPECT_EQ (frame.getPower().getIconName(), "power");
        EXPECT_FALSE (frame.getShowHelp().isOn());
        EXPECT_EQ (frame.getShowHelp().getIconName(), "help");
        EXPECT_FALSE (frame.isBypassed());

        EXPECT_FALSE (frame.getHistory()->canUndo());
        // The history locks with the frame's own lock object, not a copy of it.
        EXPECT_EQ (&frame.getHistory()->getLock(), &frame.getLock());

        // The manager starts with the frame's own scene as its current scene, and with no other
        // scene.
        EXPECT_EQ (frame.getContextEditorManager().getCurrentScene(), &frame.getContextEditorScene());
        EXPECT_EQ (frame.getContextEditorManager().getScenes().size(), 1);

        // With no saved state, the editor opens at 900 by 556.
        EXPECT_EQ (frame.getEditorWidth(), 900);
        EXPECT_EQ (frame.getEditorHeight(), 556);
        EXPECT_FALSE (frame.isFullScreen());
        EXPECT_FALSE (frame.isAboutRequested());
        EXPECT_TRUE (frame.hasHistory());
        EXPECT_TRUE (frame.isMaximizable());
        // The shared audio format manager already knows at least one format once a frame exists.
        EXPECT_GT (AudioFormatManagerEx::getInstance()->getNumKnownFormats(), 0);
        // With no product attached, the frame's name falls back to "unnamed".
        EXPECT_EQ (frame.getProduct(), nullptr);
        EXPECT_EQ (frame.getName(), "unnamed");
    }

    TEST (FrameHelp, powerTakesItsHelpFromTheTextTable)
    {
        // The power switch reads its help text when the frame is built, so each frame keeps the
        // table that was set at that moment.
        Translate::getInstance()->setTable (juce::JSON::parse (R"({ "default": { "14": "switches the effect" } })"));
        VEXOFrame withTable;
        // Clearing the table also keeps it from leaking into later tests through the shared
        // Translate instance.
        Translate::getInstance()->setTable ({});
        VEXOFrame withoutTable;

        EXPECT_EQ (withTable.getPower().getHelpText(), "switches the effect");
        EXPECT_TRUE (withoutTable.getPower().getHelpText().isEmpty());
    }

    TEST_F (FrameTest, bypassingSwitchesPowerOffOnceWithOneChangeMessage)
    {
        // Both the frame and its power switch are watched, since a bypass change has to be
        // announced by each.
        ChangeWatcher frameWatch (frame), powerWatch (frame.getPower());

        // Bypassing turns power off without an undo history, so nothing can be undone afterwards.
        frame.setBypassed (true);
        EXPECT_FALSE (frame.getPower().isOn());
        EXPECT_TRUE (frame.isBypassed());
        EXPECT_TRUE (frameWatch.messageArrived());
        EXPECT_TRUE (powerWatch.messageArrived());
        EXPECT_FALSE (frame.getHistory()->canUndo());

        frameWatch.reset();
        powerWatch.reset();
        // Setting the same bypass state again must send no message from either object.
        frame.setBypassed (true);
        EXPECT_FALSE (frameWatch.messageArrived());
        EXPECT_FALSE (powerWatch.messageArrived());

        frame.setBypassed (false);
        EXPECT_TRUE (frame.getPower().isOn());
        EXPECT_TRUE (frameWatch.messageArrived());

        frameWatch.reset();
        frame.setBypassed (false);
        EXPECT_FALSE (frameWatch.messageArrived());
    }

    TEST_F (FrameTest, powerSwitchedDirectlyIsSeenAsBypass)
    {
        // Bypass is read back from the power switch, so switching it directly without a history is
        // enough for the frame to report a bypass.
        frame.getPower().setValue (nullptr, {}, true, 0.0);
        EXPECT_TRUE (frame.isBypassed());
        frame.getPower().setValue (nullptr, {}, true, 0.7);   // a switch rounds to 1
        EXPECT_FALSE (frame.isBypassed());
    }

    TEST_F (FrameTest, resetToDefaultsResetsTheProductClearsHistoryAndTellsListenersAtOnce)
    {
        // Constructing the product attaches it and hands ownership to the frame, so the test never
        // deletes it.
        auto* product = new TestProduct (frame);
        // Toggling help through the history leaves one undoable step, which the reset must clear.
        frame.getShowHelp().setValue (frame.getHistory(), "help", true, 1.0);
        ASSERT_TRUE (frame.getHistory()->canUndo());

        struct Counter : juce::ChangeListener
        {
            void changeListenerCallback (juce::ChangeBroadcaster*) override { ++count; }
            int count = 0;
        } counter;
        // Pending asynchronous messages are delivered before listening, so the count holds only
        // what resetToDefaults sends.
        frame.dispatchPendingMessages();
        frame.addChangeListener (&counter);

        // The reset returns true, calls the product's reset once and clears the history.
        EXPECT_TRUE (frame.resetToDefaults());
        EXPECT_EQ (counter.count, 2);   // both synchronous, before the call returns
        EXPECT_EQ (product->resets, 1);
        EXPECT_FALSE (frame.getHistory()->canUndo());
        // The counter dies before the fixture's frame, so it must be removed to leave no dangling
        // listener.
        frame.removeChangeListener (&counter);
    }

    TEST_F (FrameTest, programsAndNameComeFromTheProduct)
    {
        // The product's name becomes the frame's name and the name of its single program.
        auto* product = new TestProduct (frame, "e-tork");
        EXPECT_EQ (frame.getProduct(), product);
        EXPECT_EQ (frame.getName(), "e-tork");
        EXPECT_EQ (frame.getNumPrograms(), 1);
        EXPECT_EQ (frame.getCurrentProgram(), 0);
        EXPECT_EQ (frame.getProgramName (0), "e-tork");
        // An index outside the single program still returns the product's name.
        EXPECT_EQ (frame.getProgramName (7), "e-tork");
    }

    TEST_F (FrameTest, preparationAndReleaseReachTheProduct)
    {
        auto* product = new TestProduct (frame);
        // Preparation passes the rate and block size through unchanged, and each release reaches
        // the product once.
        frame.prepareToPlay (48000.0, 256);
        frame.releaseResources();
        EXPECT_EQ (product->preparedRate, 48000.0);
        EXPECT_EQ (product->preparedBlock, 256);
        EXPECT_EQ (product->releases, 1);
    }

    TEST_F (FrameTest, aNewProductReplacesAndDeletesTheOldOne)
    {
        bool firstGone = false;
        auto* first = new TestProduct (frame);
        first->onDestroy = [&firstGone] { firstGone = true; };

        // Attaching a second product deletes the first one, which the onDestroy flag shows.
        auto* second = new TestProduct (frame, "other");
        EXPECT_TRUE (firstGone);
        EXPECT_EQ (frame.getProduct(), second);
        // Setting the product that is already attached must neither delete it nor detach it.
        frame.setProduct (second);   // the same product again changes nothing
        EXPECT_EQ (frame.getProduct(), second);
    }

    TEST_F (FrameTest, menusAreEmptyWithoutCommands)
    {
        // With no commands registered, there are no menu names and every menu has no items.
        EXPECT_TRUE (frame.getMenuBarNames().isEmpty());
        EXPECT_EQ (frame.getMenuForIndex (0, "edit").getNumItems(), 0);
    }

    TEST_F (FrameTest, fullScreenTogglesWithAChangeMessage)
    {
        ChangeWatcher watch (frame);
        // Each toggle flips full screen and sends a change message.
        frame.toggleFullScreen();
        EXPECT_TRUE (frame.isFullScreen());
        EXPECT_TRUE (watch.messageArrived());
        frame.toggleFullScreen();
        EXPECT_FALSE (frame.isFullScreen());
    }

    TEST_F (FrameTest, everyAboutRequestSendsAChangeMessageAlsoWhenItIsAlreadySet)
    {
        ChangeWatcher watch (frame);
        // Unlike bypass, an about request announces itself even when the flag does not change.
        frame.setAboutRequested (true);
        EXPECT_TRUE (frame.isAboutRequested());
        EXPECT_TRUE (watch.messageArrived());

        watch.reset();
        frame.setAboutRequested (true);
        EXPECT_TRUE (watch.messageArrived());

        watch.reset();
        frame.setAboutRequested (false);
        EXPECT_FALSE (frame.isAboutRequested());
        EXPECT_TRUE (watch.messageArrived());
    }

    //==============================================================================
    TEST (FrameLifecycle, theProductGoesFirstWhileHistoryLockAndSwitchesStillExist)
    {
        TemporaryDataFolders folders;
        bool parameterDeleted = false;
        struct Watched : SimpleParameter
        {
            explicit Watched (bool& d) : SimpleParameter ("watched", 0.0, 1.0, 0.0), flag (d) {}
            ~Watched() override { flag = true; }
            bool& flag;
        } listed (parameterDeleted);

        struct Seen
        {
            bool called = false, productDetached = false, historyThere = false, frameReachable = false,
                 switchesThere = false, listStillFilled = false, sceneThere = false;
        } seen;

        // The frame is built on the heap so that the test decides when it is deleted and can watch
        // what happens during that deletion.
        auto* frame = new VEXOFrame();
        juce::WeakReference<VEXOFrame> weakFrame (frame);
        // The parameter lives on the stack, so the frame's list must never delete it;
        // parameterDeleted checks this.
        frame->addPluginParameter (&listed);
        auto* product = new TestProduct (*frame);
        juce::WeakReference<Product> weakProduct (product);

        // The raw frame pointer is safe to use here only because the callback runs inside the
        // frame's own destructor.
        product->onDestroy = [&seen, frame, &weakFrame]
        {
            seen.called = true;
            seen.productDetached = frame->getProduct() == nullptr;
            seen.historyThere = frame->getHistory() != nullptr;
            seen.frameReachable = weakFrame.get() == frame;
            // Both switches still hold their defaults, power on and help off, when the product
            // goes.
            seen.switchesThere = frame->getPower().isOn() && ! frame->getShowHelp().isOn();
            seen.listStillFilled = frame->getPluginParameters().size() == 1;
            seen.sceneThere = frame->getContextEditorManager().getCurrentScene() == &frame->getContextEditorScene();
        };

        // The product is destroyed first, after it has already been detached, while the history,
        // switches, parameter list and scene still exist.
        delete frame;

        EXPECT_TRUE (seen.called);
        EXPECT_TRUE (seen.productDetached);
        EXPECT_TRUE (seen.historyThere);
        EXPECT_TRUE (seen.frameReachable);
        EXPECT_TRUE (seen.switchesThere);
        EXPECT_TRUE (seen.listStillFilled);
        EXPECT_TRUE (seen.sceneThere);
        // Both weak references are cleared once the frame and its product are gone.
        EXPECT_EQ (weakFrame.get(), nullptr);
        EXPECT_EQ (weakProduct.get(), nullptr);
        EXPECT_FALSE (parameterDeleted);
    }

    //==============================================================================
    struct SizeCase
    {
        const char* label;
        const char* guiw;   // null: attribute missing
        const char* guih;
        int width, height;
    };

    struct EditorSizeFromState : ::testing::TestWithParam<SizeCase> {};

    TEST_P (EditorSizeFromState, isLimitedToASaneRangeAndKeptWhenUnreadable)
    {
        VEXOFrame frame;
        // A starting size of 700 by 400 makes a kept size distinguishable from the default one.
        frame.setEditorSize (700, 400);
        juce::XmlElement state ("e-tork");
        if (GetParam().guiw != nullptr)
            state.setAttribute ("guiw", GetParam().guiw);
        if (GetParam().guih != nullptr)
            state.setAttribute ("guih", GetParam().guih);

        // The size is read from the guiw and guih attributes; an attribute that is missing or
        // cannot be read leaves that dimension as it was.
        frame.restoreEditorSize (state);
        EXPECT_EQ (frame.getEditorWidth(), GetParam().width);
        EXPECT_EQ (frame.getEditorHeight(), GetParam().height);
    }

    // Oversized and positive infinite values clamp to maxEditorSize; negative, zero and negative
    // infinite values clamp to minEditorSize. Words, "1e" and nan are ignored, and 640.9 with "
    // 480 " cut to 640 and 480.
    INSTANTIATE_TEST_SUITE_P (Frame, EditorSizeFromState, ::testing::Values (
        SizeCase { "plain", "1200", "650", 1200, 650 },
        SizeCase { "missingKeepsThePresentSize", nullptr, nullptr, 700, 400 },
        SizeCase { "onlyWidth", "1000", nullptr, 1000, 400 },
        SizeCase { "hugeIsLimited", "99999999999", "99999999999", VEXOFrame::maxEditorSize, VEXOFrame::maxEditorSize },
        SizeCase { "negativeIsLimited", "-5", "0", VEXOFrame::minEditorSize, VEXOFrame::minEditorSize },
        SizeCase { "textIsIgnored", "wide", "1e", 700, 400 },
        SizeCase { "notANumberIsIgnored", "nan", "nan", 700, 400 },
        SizeCase { "infinityIsLimited", "inf", "-inf", VEXOFrame::maxEditorSize, VEXOFrame::minEditorSize },
        SizeCase { "fractionsAreCut", "640.9", " 480 ", 640, 480 }),
        [] (const auto& info) { return std::string (info.param.label); });

    TEST_F (FrameTest, editorSizesSetByTheEditorAreLimitedToo)
    {
        // Clamping also applies here: 20 is raised to minEditorSize and 100000 is lowered to
        // maxEditorSize.
        frame.setEditorSize (20, 100000);
        EXPECT_EQ (frame.getEditorWidth(), VEXOFrame::minEditorSize);
        EXPECT_EQ (frame.getEditorHeight(), VEXOFrame::maxEditorSize);
    }
}
