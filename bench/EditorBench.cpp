// Opening the editor of a fresh instance, headless, until its first complete picture: what
// a user waits for between the click and the editor, once the host process has shown an
// editor before (JUCE's fonts loaded). Skinless, the editor opens at 900 x 556 and is
// painted once. With e-tork's default skin (the data the build ships), the skin's
// pictures are decoded for the editor first: alone, or with another instance's editor
// already showing them.
#include "BenchSupport.h"

#include "frame/MultiFxFrame.h"
#include "frame/MultiFxProduct.h"
#include "frame/VEXOSkin.h"
#include "model/DataFolders.h"
#include "views/VEXOFrameGUI.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <cstdlib>

juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter();

namespace juce
{
    // JUCE's Linux message loop step (juce_linux_Messaging.cpp).
    bool dispatchNextMessageOnSystemQueue (bool returnIfNoPendingMessages);
}

namespace
{
    Skin& skinOf (juce::AudioProcessor& instance)
    {
        return dynamic_cast<MultiFxFrame&> (instance).getMultiFxProduct()->getSkin();
    }

    /** Delivers messages until the skin has complete pictures; false when it has no file. */
    bool waitForPictures (Skin& skin)
    {
        if (skin.getFile() == juce::File())
            return false;
        while (skin.getLoaderProgress() != 1.0)
            if (! juce::dispatchNextMessageOnSystemQueue (true))
                juce::Thread::sleep (1);
        return true;
    }

    /** No X display, whatever the environment names: without a valid name JUCE would open
        ":0.0", another program's X server maybe, which the editor would then wait on (or
        lose, ending the run). Before JUCE starts. */
    void headless() { ::setenv ("DISPLAY", "none", 1); }

    /** Opens and paints the editor of a throwaway instance without a skin: JUCE loads the
        system's fonts for the first text it draws in a process (some hundreds of ms on a
        loaded machine), which every later editor finds loaded. */
    void loadFonts()
    {
        const ScopedShippedDataFolder none ({});
        std::unique_ptr<juce::AudioProcessor> instance (createPluginFilter());
        std::unique_ptr<juce::AudioProcessorEditor> editor (instance->createEditor());
        benchmark::DoNotOptimize (editor->createComponentSnapshot (editor->getLocalBounds(), true, 1.0f).getWidth());
    }

    void OpenAndPaintEditor (benchmark::State& state)
    {
        // Scoped to the run, not static: at exit JUCE's shutdown would read the list of
        // objects to delete after the list itself was destroyed.
        headless();
        const juce::ScopedJuceInitialiser_GUI juce;
        loadFonts();
        const ScopedShippedDataFolder none ({});

        for (auto _ : state)
        {
            state.PauseTiming();
            std::unique_ptr<juce::AudioProcessor> instance (createPluginFilter());
            state.ResumeTiming();

            std::unique_ptr<juce::AudioProcessorEditor> editor (instance->createEditor());
            auto image = editor->createComponentSnapshot (editor->getLocalBounds(), true, 1.0f);
            benchmark::DoNotOptimize (image.getPixelAt (450, 278));

            state.PauseTiming();
            if (image.getWidth() != 900 || image.getHeight() != 556)
                state.SkipWithError ("the editor did not open at 900 x 556");
            editor.reset();
            instance.reset();
            state.ResumeTiming();
        }
    }

    /** Argument 0: the first editor of the process; 1: another instance's editor is open. */
    void OpenSkinnedEditor (benchmark::State& state)
    {
        headless();
        const juce::ScopedJuceInitialiser_GUI juce;
        loadFonts();
        const ScopedShippedDataFolder shipped (juce::File (ETORK_SHIPPED_DATA_DIR));

        std::unique_ptr<juce::AudioProcessor> other;
        std::unique_ptr<juce::AudioProcessorEditor> otherEditor;
        if (state.range (0) == 1)
        {
            other.reset (createPluginFilter());
            otherEditor.reset (other->createEditor());
            if (! waitForPictures (skinOf (*other)))
                state.SkipWithError ("the instance has no skin");
        }

        for (auto _ : state)
        {
            state.PauseTiming();
            std::unique_ptr<juce::AudioProcessor> instance (createPluginFilter());
            state.ResumeTiming();

            std::unique_ptr<juce::AudioProcessorEditor> editor (instance->createEditor());
            const bool skinned = waitForPictures (skinOf (*instance));
            auto image = editor->createComponentSnapshot (editor->getLocalBounds(), true, 1.0f);
            benchmark::DoNotOptimize (image.getPixelAt (image.getWidth() / 2, image.getHeight() / 2));

            state.PauseTiming();
            if (! skinned)
                state.SkipWithError ("the instance has no skin");
            editor.reset();
            instance.reset();
            state.ResumeTiming();
        }
    }
}

// A fixed number of opens per run, so that a run's mean does not depend on how many the
// machine's load let Google Benchmark fit in its time; the CPU time of the whole process:
// the skin's pictures are decoded on threads of their own.
BENCHMARK (OpenAndPaintEditor)->Unit (benchmark::kMillisecond)->Iterations (20)->UseRealTime()->MeasureProcessCPUTime();
BENCHMARK (OpenSkinnedEditor)->Arg (0)->Arg (1)->Unit (benchmark::kMillisecond)->Iterations (5)->UseRealTime()->MeasureProcessCPUTime();
