// Compiles one of JUCE's plug-in wrappers, named by JUCEBEND_WRAPPER_SOURCE, in place of
// JUCE's own copy, with five of JUCE's names standing for the plug-in's own:
// - ScopedJuceInitialiser_GUI: etork::PluginRuntime (plugin/WrapperLayer.h), which starts and
//   stops JUCE and its message thread together under a lock of its own;
// - createPluginFilterOfType: etork::createProcessorOfType (the same), which holds the message
//   thread still while a processor is made;
// - XWindowSystem: jucebend::NoDisplayYet (WrapperHeaders.h), where the message thread starts;
// - dispatchNextMessageOnSystemQueue: juce::dispatchNextMessageOrSleep (the same);
// - MessageManagerLock: MessageThreadLock (frame/MessageThreadLock.h), whose waiting thread
//   is never touched once it is let go.
// Each format's entry declares them all before it includes Vst3Wrapper.h or Lv2Wrapper.h,
// which include this once (no include guard: one wrapper per binary).
#define ScopedJuceInitialiser_GUI ::etork::PluginRuntime
#define createPluginFilterOfType ::etork::createProcessorOfType
#define XWindowSystem ::jucebend::NoDisplayYet
#define dispatchNextMessageOnSystemQueue dispatchNextMessageOrSleep
#define MessageManagerLock ::MessageThreadLock
#include JUCEBEND_WRAPPER_SOURCE
#undef MessageManagerLock
#undef dispatchNextMessageOnSystemQueue
#undef XWindowSystem
#undef createPluginFilterOfType
#undef ScopedJuceInitialiser_GUI
