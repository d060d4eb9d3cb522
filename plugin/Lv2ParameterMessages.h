#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <lv2/atom/atom.h>
#include <lv2/atom/forge.h>
#include <lv2/urid/urid.h>

#include <vector>

/** The messages that show an LV2 host every parameter's present value.

    The plug-in's parameters are LV2 patch properties: a host learns a value only from a
    patch:Set message on the plug-in's output port. JUCE's LV2 client sends one when a
    value changes, but never the values an instance starts with or the values a restored
    state brings back unchanged, so generic controls show nothing or the description's
    defaults. This writes a patch:Set for every parameter (its value in its own units, as
    JUCE's own messages carry it) after whatever JUCE wrote into the block's output, and
    recognises a host's patch:Get, with which hosts ask for the values.

    Built on the thread that creates the instance; asksForValues and appendValues run on
    the audio thread and neither allocates nor locks. */
class Lv2ParameterMessages
{
public:
    /** A parameter and the URID of the property that stands for it. */
    struct Property
    {
        juce::AudioProcessorParameter* parameter;
        LV2_URID urid;
    };

    Lv2ParameterMessages (const std::vector<Property>& properties, const LV2_URID_Map& map);

    /** True when the input sequence holds a patch:Get. */
    bool asksForValues (const LV2_Atom_Sequence& input) const noexcept;

    /** Appends a patch:Set for every parameter to the output sequence that JUCE has
        written, whose buffer holds `capacity` bytes; false, with the sequence untouched,
        when they do not fit. */
    bool appendValues (LV2_Atom_Sequence& output, uint32_t capacity) noexcept;

private:
    void writeValues (int64_t frame) noexcept;

    struct Entry
    {
        juce::AudioProcessorParameter* parameter;
        juce::RangedAudioParameter* ranged;   // the same, when it has a range of its own
        LV2_URID urid;
    };

    std::vector<Entry> entries;
    LV2_Atom_Forge forge;
    LV2_URID sequenceType, objectType, blankType, patchGet, patchSet, patchProperty, patchValue;
    uint32_t bytesNeeded = 0;   // the messages of all parameters, with their event headers
};
