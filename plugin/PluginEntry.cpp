// The plug-in's entry: every host (and etork-render) creates an instance through it.
#include "dsp/ETork.h"
#include "frame/MessageThreadLock.h"
#include "frame/MultiFxFrame.h"
#include "frame/MultiFxProduct.h"
#include "plugin/HostKeys.h"

namespace
{
    /** Hands the host its keys once an editor is on the screen. Not before: JUCE's
        build-time description of the LV2 plug-in makes an editor that never shows, and
        nothing may connect to a display for it. */
    struct HostKeysOnceShown final : juce::ComponentListener
    {
        void componentParentHierarchyChanged (juce::Component& editor) override
        {
            if (editor.getPeer() != nullptr)
                HostKeys::passToHost();
        }
    };

    HostKeysOnceShown hostKeysOnceShown;

    /** The frame as hosts load it: its editors leave the host its keys (HostKeys). */
    class PluginFrame final : public MultiFxFrame
    {
    public:
        juce::AudioProcessorEditor* createEditor() override
        {
            auto* editor = MultiFxFrame::createEditor();
            if (editor != nullptr)
                editor->addComponentListener (&hostKeysOnceShown);
            return editor;
        }
    };
}

/** A complete, independent instance: the effect frame, the clipper's factory and the
    effect product, which attaches itself to the frame (the frame owns it) and makes the
    clipper through the factory. Hosts call this on any thread: the plug-in's message thread
    is held still until the instance is complete (its timers and listeners are set up). */
juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    const MessageThreadLock messageThreadStill;
    auto frame = std::make_unique<PluginFrame>();
    new MultiFxProduct (*frame, std::make_unique<ETork::Factory>()); // owned by the frame from here on
    return frame.release();
}
