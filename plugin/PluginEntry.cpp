// The plug-in's entry: every host creates an instance through it.
#include "plugin/ETorkInstance.h"
#include "plugin/HostKeys.h"
#include "plugin/OwnXErrors.h"

namespace
{
    /** Hands the host its keys, and takes the errors of the plug-in's own X connection,
        once an editor is on the screen. Not before: JUCE's build-time description of the
        LV2 plug-in makes an editor that never shows, and nothing may connect to a display
        for it. */
    struct HostKeysOnceShown final : juce::ComponentListener
    {
        void componentParentHierarchyChanged (juce::Component& editor) override
        {
            if (editor.getPeer() != nullptr)
            {
                HostKeys::passToHost();
                OwnXErrors::keep();
            }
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

/** A complete, independent instance (makeETorkInstance) whose editors leave the host its
    keys. Hosts call this on any thread. */
juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    return makeETorkInstance<PluginFrame>().release();
}
