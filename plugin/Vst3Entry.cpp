// The VST3 entry: JUCE's VST3 wrapper, compiled here in place of JUCE's own copy, with
// JUCE's start-up, shut-down, message thread and display handled as WrapperLayer.h says.
#include "plugin/WrapperLayer.h"

#define ETORK_JUCE_WRAPPER_SOURCE <juce_audio_plugin_client/juce_audio_plugin_client_VST3.cpp>
#include "plugin/JuceWrapperSource.h"
