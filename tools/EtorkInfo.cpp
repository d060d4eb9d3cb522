// Prints what this build of e-tork contains; the main job until the plug-in exists.
#include <juce_core/juce_core.h>

int main()
{
    std::cout << "e-tork 1.9.0: core library built with JUCE " << juce::SystemStats::getJUCEVersion() << "\n";
    return 0;
}
