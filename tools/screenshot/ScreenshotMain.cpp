// etork-screenshot [--settings | --about] [--demo] [--density D] [--scale S] [FILE]: opens the editor
// of a fresh instance in a window, as a host does, and writes what it shows to FILE as PNG
// (editor.png by default); with --settings after a click on the toolbar's gear, with the
// settings panel open; with --about after a click on the about button, with the about box
// open; with --demo, with the threshold lowered and a loud signal playing; with --density 2,
// as a high-density screen shows it; with --scale S, with the skin at that scale. It needs
// an X display with a window manager: scripts/screenshot runs it on a private one.
#include "frame/MultiFxFrame.h"
#include "frame/MultiFxProduct.h"
#include "frame/VEXOSkin.h"
#include "toolkit/ParameterSlider.h"

#include <cmath>
#include <functional>
#include <juce_audio_processors/juce_audio_processors.h>

#include <iostream>

juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter();

namespace juce
{
    // JUCE's Linux message loop step; modal loops are off, so the program runs its own.
    bool dispatchNextMessageOnSystemQueue (bool returnIfNoPendingMessages);
}

namespace
{
    /** Dispatches messages until `done` holds or `timeoutMs` passes; returns `done()`. */
    template <typename Condition>
    bool runUntil (Condition done, int timeoutMs)
    {
        const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) timeoutMs;
        while (! done() && juce::Time::getMillisecondCounter() < end)
            if (! juce::dispatchNextMessageOnSystemQueue (true))
                juce::Thread::sleep (5);
        return done();
    }

    void run (int milliseconds)
    {
        runUntil ([] { return false; }, milliseconds);
    }

    /** Whether a control inside the component still shows the readout of a recent change
        (as a control of a panel that has just opened does, for a moment). */
    bool showsRecentChange (juce::Component& c)
    {
        if (auto* slider = dynamic_cast<ParameterSlider*> (&c); slider != nullptr && slider->isTimerRunning())
            return true;
        for (auto* child : c.getChildren())
            if (showsRecentChange (*child))
                return true;
        return false;
    }

    /** Dispatches messages until none is pending, no component is being animated (an overlay
        fading in) and no control of the editor shows a recent change, or `timeoutMs` passes;
        returns whether that moment came. */
    bool settle (juce::Component& editor, int timeoutMs)
    {
        const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) timeoutMs;
        while (juce::Time::getMillisecondCounter() < end)
        {
            if (juce::dispatchNextMessageOnSystemQueue (true))
                continue;
            if (! juce::Desktop::getInstance().getAnimator().isAnimating() && ! showsRecentChange (editor))
                return true;
            juce::Thread::sleep (5);
        }
        return false;
    }
}

int main (int argc, char** argv)
{
    juce::StringArray args (argv + 1, argc - 1);
    juce::String buttonToClick;   // the component ID of a toolbar button
    if (args.contains ("--settings"))
        buttonToClick = "GlobalSettings";
    else if (args.contains ("--about"))
        buttonToClick = "AboutButton";
    args.removeString ("--settings");
    args.removeString ("--about");
    // --demo: threshold at -9 dB and a loud signal running, so that the meter shows work.
    const bool demo = args.contains ("--demo");
    args.removeString ("--demo");
    // --density D: the picture as a screen of D device pixels per editor pixel shows it.
    float density = 1.0f;
    if (const int i = args.indexOf ("--density"); i >= 0)
    {
        density = juce::jlimit (1.0f, 4.0f, args[i + 1].getFloatValue());
        args.removeRange (i, 2);
    }
    // --scale S: the skin at scale S (0.2 to 5), as the settings panel's "scale" row sets it.
    double scale = 0.0;
    if (const int i = args.indexOf ("--scale"); i >= 0)
    {
        scale = args[i + 1].getDoubleValue();
        args.removeRange (i, 2);
    }
    const auto file = juce::File::getCurrentWorkingDirectory().getChildFile (args.isEmpty() ? "editor.png" : args[0]);
    juce::ScopedJuceInitialiser_GUI gui;

    if (juce::Desktop::getInstance().getDisplays().getPrimaryDisplay() == nullptr)
    {
        std::cerr << "etork-screenshot: no display; run it under X, e.g. scripts/screenshot\n";
        return 1;
    }

    std::unique_ptr<juce::AudioProcessor> processor (createPluginFilter());
    processor->setRateAndBufferSizeDetails (48000.0, 512);
    processor->prepareToPlay (48000.0, 512);

    juce::Image image;
    std::unique_ptr<juce::AudioProcessorEditor> editor (processor->createEditorIfNeeded());
    {
        juce::DocumentWindow window (processor->getName(), juce::Colours::black, 0);
        window.setUsingNativeTitleBar (true);
        window.setContentNonOwned (editor.get(), true);
        window.setTopLeftPosition (40, 40);
        window.setVisible (true);

        if (! runUntil ([&] { return editor->isShowing() && window.getPeer() != nullptr; }, 5000))
        {
            std::cerr << "etork-screenshot: the editor's window did not show\n";
            return 1;
        }
        // A skin's pictures show once its loader has decoded them.
        if (auto* frame = dynamic_cast<MultiFxFrame*> (processor.get()); frame != nullptr && frame->getMultiFxProduct() != nullptr)
        {
            auto& skin = frame->getMultiFxProduct()->getSkin();
            runUntil ([&] { return skin.getFile() == juce::File() || skin.getLoaderProgress() == 1.0; }, 20000);
            if (scale > 0.0)
            {
                skin.viewBounds.setSize (0, 0);   // the page sizes itself from the scale again
                skin.setScale (scale, true);
            }
        }
        if (! settle (*editor, 10000))
        {
            std::cerr << "etork-screenshot: the editor did not settle\n";
            return 1;
        }

        if (demo)
        {
            for (auto* p : processor->getParameters())
                if (p->getName (100) == "threshold")
                    p->setValueNotifyingHost ((-9.0f + 24.0f) / 24.0f);

            // A second of a loud 110 Hz tone with an 8 kHz partial, in blocks as a host plays it.
            juce::AudioBuffer<float> block (2, 512);
            juce::MidiBuffer midi;
            for (int b = 0, n = 0; b < 94; ++b)
            {
                for (int i = 0; i < block.getNumSamples(); ++i, ++n)
                {
                    const auto t = (double) n / 48000.0;
                    const auto v = (float) (0.9 * std::sin (juce::MathConstants<double>::twoPi * 110.0 * t)
                                            + 0.2 * std::sin (juce::MathConstants<double>::twoPi * 8000.0 * t));
                    block.setSample (0, i, v);
                    block.setSample (1, i, v);
                }
                processor->processBlock (block, midi);
                run (10);
            }
            run (100);
        }

        if (buttonToClick.isNotEmpty())
        {
            std::function<juce::Component* (juce::Component&)> find = [&] (juce::Component& c) -> juce::Component*
            {
                if (c.getComponentID() == buttonToClick)
                    return &c;
                for (auto* child : c.getChildren())
                    if (auto* found = find (*child))
                        return found;
                return nullptr;
            };
            auto* button = dynamic_cast<juce::Button*> (find (*editor));
            if (button == nullptr)
            {
                std::cerr << "etork-screenshot: the editor has no button " << buttonToClick << "\n";
                return 1;
            }
            // The click arrives as a message, shows the button down until a timer lets it up,
            // and opens an overlay that fades in.
            struct Clicks : juce::Button::Listener
            {
                void buttonClicked (juce::Button*) override { clicked = true; }
                bool clicked = false;
            } clicks;
            button->addListener (&clicks);
            button->triggerClick();
            const bool settled = runUntil ([&] { return clicks.clicked && ! button->isDown(); }, 10000) && settle (*editor, 10000);
            button->removeListener (&clicks);
            if (! settled)
            {
                std::cerr << "etork-screenshot: the editor did not settle after the click\n";
                return 1;
            }
        }
        image = editor->createComponentSnapshot (editor->getLocalBounds(), true, density);
        window.clearContentComponent();
    }
    processor->editorBeingDeleted (editor.get());
    editor.reset();
    processor->releaseResources();

    file.getParentDirectory().createDirectory();
    file.deleteFile();
    juce::FileOutputStream out (file);
    juce::PNGImageFormat png;
    if (! out.openedOk() || ! png.writeImageToStream (image, out))
    {
        std::cerr << "etork-screenshot: cannot write " << file.getFullPathName() << "\n";
        return 1;
    }
    std::cout << "wrote " << file.getFullPathName() << " (" << image.getWidth() << " x " << image.getHeight() << ")\n";
    return 0;
}
