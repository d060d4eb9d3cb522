// The probe plug-in's entry: hosts create the stand-in effect through it.
#include "tools/ProbeProcessor.h"

juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    return new ProbeProcessor();
}
