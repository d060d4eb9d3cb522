// An open editor with nothing going on must let its host's message thread sleep: once it has
// settled, no timer of the plug-in's own runs. Silence in the audio is not something going
// on; a clip is, and the gain-reduction gauge must show it. The editor is a new user's, with
// the default skin.
#include "MessagePump.h"
#include "frame/ShippedInstance.h"

#include "dsp/ETork.h"
#include "frame/VEXOSkin.h"
#include "model/HelpRenderer.h"
#include "toolkit/CompPopup.h"

#include <gtest/gtest.h>

#include <functional>

namespace
{
    /** What of the editor's own still runs a timer: its components' timers (those it shows
        in its tree and in the popup outside it), help waiting to show, an animation, and the
        meter behind its gauge. */
    juce::StringArray runningTimers (juce::Component& editor, SSE2Meter& meter)
    {
        juce::StringArray running;
        std::function<void (juce::Component&)> look = [&] (juce::Component& c)
        {
            const auto name = juce::String (typeid (c).name()) + " \"" + c.getName() + "\"";
            if (auto* timer = dynamic_cast<juce::Timer*> (&c); timer != nullptr && timer->isTimerRunning())
                running.add (name);
            if (auto* help = dynamic_cast<HelpRenderer*> (&c); help != nullptr && help->isHelpPending())
                running.add (name + " (help pending)");
            for (auto* child : c.getChildren())
                look (*child);
        };
        look (editor);
        if (auto* popup = CompPopup::getInstanceWithoutCreating())
            look (*popup);
        if (juce::Desktop::getInstance().getAnimator().isAnimating())
            running.add ("the desktop's animator");
        if (meter.isTimerRunning())
            running.add ("the meter");
        return running;
    }

    struct IdleEditor : ::testing::Test
    {
        IdleEditor()
        {
            plugin.prepare (48000.0, blockSize);
            silence.clear();
            editor.reset (plugin.processor->createEditorIfNeeded());
            // The skin's pictures come from a thread of its own; the editor is complete with them.
            skinShown = MessagePump::runUntil ([&] { return plugin.product().getSkin().getLoaderProgress() == 1.0; }, 20000);
        }

        /** One block through the plug-in, as the host's audio thread would run it. */
        void play (const juce::AudioBuffer<float>& block)
        {
            juce::AudioBuffer<float> io (block);
            juce::MidiBuffer midi;
            plugin.processor->processBlock (io, midi);
        }

        /** Plays silence until nothing of the editor's own runs a timer. */
        bool settlesWithSilence (int timeoutMs)
        {
            return MessagePump::runUntil ([&]
            {
                play (silence);
                return runningTimers (*editor, meter()).isEmpty();
            }, timeoutMs);
        }

        SSE2Meter& meter() { return dynamic_cast<ETork&> (plugin.element()).getMeter(); }

        static constexpr int blockSize = 512;
        ShippedInstance shipped;
        PluginInstance& plugin = shipped.plugin;
        std::unique_ptr<juce::AudioProcessorEditor> editor;
        bool skinShown = false;
        juce::AudioBuffer<float> silence { 2, blockSize };
        juce::AudioBuffer<float> clip { testSignal (blockSize) }; // peaks of 1.5 against a threshold of 0 dB
    };
}

TEST_F (IdleEditor, WithSilenceComingInNoTimerOfItsOwnRunsOnceItHasSettled)
{
    ASSERT_NE (editor, nullptr);
    ASSERT_TRUE (skinShown);
    EXPECT_TRUE (settlesWithSilence (10000)) << runningTimers (*editor, meter()).joinIntoString (", ");
}

TEST_F (IdleEditor, AClipWakesTheGaugeAndSilenceLetsItSettleAgain)
{
    ASSERT_NE (editor, nullptr);
    ASSERT_TRUE (skinShown);
    ASSERT_TRUE (settlesWithSilence (10000)) << runningTimers (*editor, meter()).joinIntoString (", ");

    auto& reduction = meter().gain1;
    ASSERT_EQ (reduction.getValue(), 0.0);
    play (clip);
    EXPECT_TRUE (MessagePump::runUntil ([&] { return reduction.getValue() > 1.0; }));

    // The gauge falls back within a few seconds, and rests once no pixel of it moves.
    EXPECT_TRUE (settlesWithSilence (20000)) << runningTimers (*editor, meter()).joinIntoString (", ");
    EXPECT_LT (reduction.getValue(), MeterBallistics::restMargin);
}
