#pragma once

#include "frame/MessageThreadExclusion.h"
#include "model/ParameterList.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>

class HostParameter;
class Parameter;

/** The processor base under the frame. It answers the host's queries with fixed defaults,
    shows the host the parameters of one list, "pluginParameters", and turns the host's
    state calls into one XML element through readState and createStateXml.

    Host parameter index i is entry i of "pluginParameters": each entry the host sees is
    wrapped as a HostParameter when it is added through addPluginParameter (or by
    syncHostParameters after the list was filled directly). Entries belong to their owner
    (the effect element): the list never deletes them.

    Hosts build, restore and delete instances on threads of their own while the plug-in's
    message thread delivers timers and change messages to the same objects: the state
    calls run with the message thread held still (MessageThreadExclusion), and so does the
    whole of an instance's destruction. The exclusion is the first virtual base, so it is
    built before and destroyed after everything else of the instance; each frame's
    destructor takes it first (holdMessageThread). */
class AudioProcessorLight : protected virtual MessageThreadExclusion,
                            public juce::AudioProcessor
{
public:
    explicit AudioProcessorLight (const BusesProperties& buses);
    ~AudioProcessorLight() override;

    //==============================================================================
    const juce::String getName() const override { return "unnamed"; }

    void prepareToPlay (double, int) override {}
    void releaseResources() override {}
    void processBlock (juce::AudioBuffer<float>&, juce::MidiBuffer&) override {}

    double getTailLengthSeconds() const override { return 0.0; }
    bool acceptsMidi() const override { return false; }
    bool producesMidi() const override { return false; }

    juce::AudioProcessorEditor* createEditor() override { return nullptr; }
    bool hasEditor() const override { return true; }

    int getNumPrograms() override { return 0; }
    int getCurrentProgram() override { return 0; }
    void setCurrentProgram (int) override {}
    const juce::String getProgramName (int index) override;
    void changeProgramName (int, const juce::String&) override {}

    /** createStateXml in JUCE's binary XML form; the block is left alone when there is no
        state element. The message thread is held still meanwhile. */
    void getStateInformation (juce::MemoryBlock& destination) override;
    /** restoreState, for hosts that are not told the outcome. */
    void setStateInformation (const void* data, int sizeInBytes) override;

    /** Unwraps the block through the safe XML reader and hands the element to readState;
        a block that does not unwrap (wrong magic, truncated, too deep, unparsable) changes
        nothing. The message thread is held still meanwhile. True when readState took the
        element: the host's restore succeeded. */
    bool restoreState (const void* data, int sizeInBytes);

    /** "In 1 L", "In 1 R", "In 2 L", ... */
    const juce::String getInputChannelName (int channelIndex) const override;
    /** "Out 1 L", "Out 1 R", ... */
    const juce::String getOutputChannelName (int channelIndex) const override;
    bool isInputChannelStereoPair (int) const override { return true; }
    bool isOutputChannelStereoPair (int) const override { return true; }

    //==============================================================================
    /** The parameters the host sees, in host order. */
    ParameterList& getPluginParameters() noexcept { return pluginParameters; }

    /** Appends the parameter to "pluginParameters" under the key (its display name when
        empty) and shows it to the host. The caller keeps ownership. Call it while the
        instance is being built: hosts read the parameter list once. */
    void addPluginParameter (Parameter* parameter, const juce::String& key = {});

    /** Shows the host every entry of "pluginParameters" that it does not see yet, in list
        order; for owners that filled the list directly. */
    void syncHostParameters();

    /** The host's view of the entry at the index, or null. */
    HostParameter* getHostParameter (int index) const;

    /** True unless the entry is read-only; false for an index out of range. */
    bool isParameterWritable (int index);

    //==============================================================================
    /** Restores the plug-in from a state element; false (nothing read) when it is not this
        plug-in's state. Nothing here. */
    virtual bool readState (const juce::XmlElement& state);

    /** A new state element for the host's chunk, or null; null here. */
    virtual std::unique_ptr<juce::XmlElement> createStateXml();

    /** prefix + " " + (index / 2 + 1) + " " + ("L" or "R"). */
    static juce::String channelName (const juce::String& prefix, int channelIndex);

protected:
    /** Holds the message thread still until the instance is gone; the first thing every
        frame's destructor does (whichever frame is the most derived). */
    void holdMessageThread() { MessageThreadExclusion::hold(); }

private:
    ParameterList pluginParameters;
    int numWrapped = 0;   // entries of pluginParameters that the host sees

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (AudioProcessorLight)
};
