#pragma once

// JUCE's LV2 client, compiled by the LV2 entry (plugin/Lv2Entry.cpp) with the renames of
// WrapperSource.h, its descriptors under other names (the entry exports its own, which hand
// every call on to JUCE's and hold them as host calls), and what the entry needs of what the
// client keeps to itself.
#include "jucebend/Expose.h"

#define lv2_descriptor juceLv2Descriptor
#define lv2ui_descriptor juceLv2UiDescriptor
#define JUCEBEND_WRAPPER_SOURCE <juce_audio_plugin_client/juce_audio_plugin_client_LV2.cpp>
#include "jucebend/WrapperSource.h"
#undef JUCEBEND_WRAPPER_SOURCE
#undef lv2ui_descriptor
#undef lv2_descriptor

#include <vector>

namespace jucebend
{
    JUCEBEND_EXPOSE_MEMBER (Lv2ProcessorOf, &juce::lv2_client::LV2PluginInstance::processor)
    JUCEBEND_EXPOSE_MEMBER (Lv2BlockOf, &juce::lv2_client::LV2PluginInstance::audio)
}

namespace jucebend::lv2
{
    inline const LV2_Descriptor& juceDescriptor() { return *juce::lv2_client::juceLv2Descriptor (0); }
    inline const LV2UI_Descriptor& juceUiDescriptor() { return *juce::lv2_client::juceLv2UiDescriptor (0); }

    /** What JUCE's instance (an LV2_Handle of JUCE's descriptor) keeps private: its processor,
        and the buffer it copies each block through. */
    inline juce::AudioProcessor& processorOf (LV2_Handle instance)
    {
        return *(static_cast<juce::lv2_client::LV2PluginInstance*> (instance)->*memberOf (Lv2ProcessorOf{}));
    }

    inline juce::AudioBuffer<float>& blockOf (LV2_Handle instance)
    {
        return static_cast<juce::lv2_client::LV2PluginInstance*> (instance)->*memberOf (Lv2BlockOf{});
    }

    /** The URIs JUCE's client names the processor's parameters by (as properties, in
        JUCE's order), its program and its state by. */
    inline std::vector<juce::String> parameterUris (juce::AudioProcessor& processor)
    {
        std::vector<juce::String> uris;
        for (auto* p : processor.getParameters())
            uris.push_back (JucePlugin_LV2URI + juce::String (juce::lv2_client::uriSeparator)
                            + juce::lv2_client::ParameterStorage::getIri (*p));
        return uris;
    }

    inline const juce::String& programUri() { return juce::lv2_client::JucePluginLV2UriProgram; }
    inline const juce::String& stateUri() { return juce::lv2_client::JucePluginLV2UriState; }

    /** The ports JUCE's client gives its atom input and output. */
    inline std::pair<uint32_t, uint32_t> eventPorts (juce::AudioProcessor& processor)
    {
        using juce::lv2_client::PortKind;
        const juce::lv2_client::PortIndices ports (processor.getTotalNumInputChannels(), processor.getTotalNumOutputChannels());
        return { (uint32_t) ports.getPortIndexFor (PortKind::seqInput), (uint32_t) ports.getPortIndexFor (PortKind::seqOutput) };
    }

    /** What JUCE's build-time helper asks the descriptor for (JUCE_TURTLE_RECALL_URI) to
        write the plug-in's description. */
    using Recall = juce::lv2_client::RecallFeature;
}
