// etork-render: renders audio through the plug-in as a host would.
#include "RenderJob.h"
#include "ReplacingFile.h"

#include <juce_events/juce_events.h>

#include <iostream>

/** Supplied by the program's own entry file: how to create the plug-in it renders with. */
PluginHooks makePluginHooks();

int main (int argc, char** argv)
{
    // Ctrl+C, Ctrl+\, a hang-up, `timeout` or a file-size limit leave no unfinished output
    // behind, and say so in the status or a message.
    ReplacingFile::removeUnfinishedFileOnSignals();
    juce::ScopedJuceInitialiser_GUI juce;

    const auto parsed = parseCommandLine (argc, argv);
    if (parsed.help)
    {
        std::cout << renderUsage();
        return 0;
    }
    if (parsed.error.isNotEmpty())
    {
        std::cerr << "etork-render: " << parsed.error << "\n\n" << renderUsage();
        return 2;
    }

    const auto result = runRender (parsed.settings, makePluginHooks());
    if (result.exitCode != 0)
    {
        std::cerr << "etork-render: " << result.error << "\n";
        return result.exitCode;
    }

    std::cout << describeResult (parsed.settings, result);
    return 0;
}
