// Compiles one of JUCE's plug-in wrappers, named by ETORK_JUCE_WRAPPER_SOURCE, with the names
// that WrapperLayer.h stands in for; then the stand-ins' definitions, which need JUCE's
// message thread that the wrapper defines. Each format's entry includes this once, after
// WrapperLayer.h.
#define ScopedJuceInitialiser_GUI ::etork::PluginRuntime
#define createPluginFilterOfType ::etork::createProcessorOfType
#define XWindowSystem ::etork::NoDisplayYet
#define dispatchNextMessageOnSystemQueue dispatchNextMessageOrSleep
#define MessageManagerLock ::MessageThreadLock
#include ETORK_JUCE_WRAPPER_SOURCE
#undef MessageManagerLock
#undef dispatchNextMessageOnSystemQueue
#undef XWindowSystem
#undef createPluginFilterOfType
#undef ScopedJuceInitialiser_GUI

#include "plugin/WrapperRuntime.h"
