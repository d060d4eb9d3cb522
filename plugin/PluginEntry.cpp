// The plug-in's entry: every host (and etork-render) creates an instance through it.
#include "dsp/ETork.h"
#include "frame/MessageThreadLock.h"
#include "frame/MultiFxFrame.h"
#include "frame/MultiFxProduct.h"

/** A complete, independent instance: the effect frame, the clipper's factory and the
    effect product, which attaches itself to the frame (the frame owns it) and makes the
    clipper through the factory. Hosts call this on any thread: the plug-in's message thread
    is held still until the instance is complete (its timers and listeners are set up). */
juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    const MessageThreadLock messageThreadStill;
    auto frame = std::make_unique<MultiFxFrame>();
    new MultiFxProduct (*frame, std::make_unique<ETork::Factory>()); // owned by the frame from here on
    return frame.release();
}
