// etork-screenshot [--settings | --about] [FILE]: opens the editor of a fresh instance in a
// window, as a host does, and writes what it shows to FILE as PNG (editor.png by default);
// with --settings after a click on the toolbar's gear, with the settings panel open; with
// --about after a click on the about button, with the about box open. It needs an X display
// with a window manager: scripts/screenshot runs it on a private one.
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
        run (500);   // let the window manager map it and the editor settle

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
            button->triggerClick();
            run (1200);   // the click arrives, an overlay fades in
        }
        image = editor->createComponentSnapshot (editor->getLocalBounds(), true, 1.0f);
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
