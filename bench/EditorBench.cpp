// Opening the editor of a fresh instance and painting it once, headless, at its opening
// size of 900 x 556: what a user waits for between the click and the first picture.
#include "BenchSupport.h"

#include "views/VEXOFrameGUI.h"

#include <juce_audio_processors/juce_audio_processors.h>

juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter();

namespace
{
    void OpenAndPaintEditor (benchmark::State& state)
    {
        // Scoped to the run, not static: at exit JUCE's shutdown would read the list of
        // objects to delete after the list itself was destroyed.
        const juce::ScopedJuceInitialiser_GUI juce;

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
}

BENCHMARK (OpenAndPaintEditor)->Unit (benchmark::kMillisecond)->UseRealTime();
