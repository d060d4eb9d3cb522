/*
 * Turns the host's binary state blocks into XML and back. Parsing happens before the message
 * thread is held, so the hold covers only readState or createStateXml. Parameters in the list are
 * wrapped for the host in list order, and numWrapped records how far the wrapping has got.
 */
#include "frame/AudioProcessorLight.h"

#include "frame/HostParameter.h"
#include "model/Identifiers.h"
#include "model/Parameter.h"
#include "model/XmlReading.h"

AudioProcessorLight::AudioProcessorLight (const BusesProperties& buses)
    : juce::AudioProcessor (buses)
{
    pluginParameters.setName (ids::pluginParameters);
}

AudioProcessorLight::~AudioProcessorLight()
{
    // Taken before the list is touched, so the message thread runs no timers or change messages on
    // this instance for the rest of its destruction.
    holdMessageThread();
    // The entries belong to the effect element; the list must not delete them.
    pluginParameters.clearWithoutDeleting();
}

const juce::String AudioProcessorLight::getProgramName (int index)
{
    return "getProgramName(" + juce::String (index) + ")";
}

void AudioProcessorLight::getStateInformation (juce::MemoryBlock& destination)
{
    const MessageThreadLock messageThreadStill;
    if (auto state = createStateXml())
        copyXmlToBinary (*state, destination);
}

void AudioProcessorLight::setStateInformation (const void* data, int sizeInBytes)
{
    restoreState (data, sizeInBytes);
}

bool AudioProcessorLight::restoreState (const void* data, int sizeInBytes)
{
    if (data == nullptr || sizeInBytes <= 0)
        return false;
    // A bad block is rejected here, before the message thread is held, so it never stops that
    // thread.
    auto state = XmlReading::parseBinary (data, (size_t) sizeInBytes);
    if (state == nullptr)
        return false;
    const MessageThreadLock messageThreadStill;
    return readState (*state);
}

const juce::String AudioProcessorLight::getInputChannelName (int channelIndex) const
{
    return channelName ("In", channelIndex);
}

const juce::String AudioProcessorLight::getOutputChannelName (int channelIndex) const
{
    return channelName ("Out", channelIndex);
}

juce::String AudioProcessorLight::channelName (const juce::String& prefix, int channelIndex)
{
    // Channel index 3 gives pair 3 / 2 + 1 = 2, and the odd index gives R, so "In 2 R".
    return prefix + " " + juce::String (channelIndex / 2 + 1) + " " + ((channelIndex % 2) == 0 ? "L" : "R");
}

void AudioProcessorLight::addPluginParameter (Parameter* parameter, const juce::String& key)
{
    if (parameter == nullptr)
        return;
    pluginParameters.addParameter (parameter, key);
    syncHostParameters();
}

void AudioProcessorLight::syncHostParameters()
{
    // The ids of every parameter the host already sees are gathered, including ones not wrapped
    // here, so that makeId can check new ids against them.
    juce::StringArray taken;
    for (auto* p : getParameters())
        if (auto* withId = dynamic_cast<juce::AudioProcessorParameterWithID*> (p))
            taken.add (withId->getParameterID());

    // numWrapped carries over between calls, so only entries appended since the last call are
    // wrapped: with 3 wrapped and 5 listed, entries 3 and 4 are added.
    for (; numWrapped < pluginParameters.size(); ++numWrapped)
    {
        const auto id = HostParameter::makeId (pluginParameters.getKey (numWrapped), numWrapped, taken);
        // Each new id joins the set before the next entry is wrapped, so entries later in the same
        // pass see it.
        taken.add (id);
        addParameter (new HostParameter (*pluginParameters.getUnchecked (numWrapped), id));
    }
}

HostParameter* AudioProcessorLight::getHostParameter (int index) const
{
    // An out-of-range index gives null from the array, and a parameter of another type gives null
    // from the cast.
    return dynamic_cast<HostParameter*> (getParameters()[index]);
}

bool AudioProcessorLight::isParameterWritable (int index)
{
    auto* p = pluginParameters.getParameter (index);
    return p != nullptr && ! p->isReadOnly();
}

bool AudioProcessorLight::readState (const juce::XmlElement&)
{
    return false;
}

std::unique_ptr<juce::XmlElement> AudioProcessorLight::createStateXml()
{
    return nullptr;
}
