// etork-render-probe: the command-line host over the stand-in effect.
#include "tools/ProbeProcessor.h"
#include "RenderJob.h"

PluginHooks makePluginHooks()
{
    PluginHooks hooks;
    hooks.create = [] { return std::make_unique<ProbeProcessor>(); };
    hooks.readReduction = [] (juce::AudioProcessor& p, double) { return static_cast<ProbeProcessor&> (p).takePeakReduction(); };
    return hooks;
}
