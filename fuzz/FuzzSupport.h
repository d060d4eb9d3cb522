#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <cstdint>
#include <memory>

class MultiFxFrame;
class MultiFxProduct;

/** What the fuzz targets share. A target's process runs JUCE's message manager on the
    fuzzing thread and keeps its data folders (settings, presets, help, skins) in a
    temporary folder of its own, deleted at exit, so that targets running side by side
    never share a file. Each target writes its input where the system looks for it,
    replacing the previous input's file; every input ends with the messages it posted
    delivered, as a host's message loop would deliver them. */
namespace fuzz
{
    /** Sets the process up on the first call; call it first thing for every input. */
    void beginInput();

    /** Delivers the messages posted so far; call it last thing for every input. */
    void endInput();

    juce::File commonFolder();  // per machine: config.xml, help, text table, skins, factory presets
    juce::File userFolder();    // per user: default.xml, user presets
    juce::File productFolder(); // the product's own folder inside the common folder

    /** Writes the bytes as the file's whole content, creating its folder. */
    void writeFile (const juce::File& file, const uint8_t* data, size_t size);

    /** Splits an input holding several files: the first file's bytes, then for each
        further file the separator "\n@@@ ", its name, a line break and its bytes. */
    struct NamedPart
    {
        juce::String name; // empty for the first part
        const uint8_t* data;
        size_t size;
    };
    std::vector<NamedPart> splitFiles (const uint8_t* data, size_t size);

    /** A new instance, made as a host makes it. */
    std::unique_ptr<juce::AudioProcessor> createInstance();
    MultiFxFrame& frameOf (juce::AudioProcessor& processor);
    MultiFxProduct& productOf (juce::AudioProcessor& processor);

    /** The process's one instance, made on the first call as a host makes it (making an
        instance for every input would cost most of the fuzzing time). */
    juce::AudioProcessor& sharedInstance();

    /** The shared instance taken back to what it was when made (its state, no snapshots,
        no undo steps), so that what an input does with it never depends on the inputs
        before. */
    juce::AudioProcessor& freshInstance();

    /** What a host does with an instance it has set up: prepares it (stereo), runs a few
        blocks of a loud test signal, and saves its state, which must restore again. */
    void playAndSave (juce::AudioProcessor& processor);

    /** What a user does with the settings an input left: changes the curve from each
        curve to each other one while the input stays positive, negative or at a DC level.
        The output must stay finite and within what the new curve, the mix and the
        filters can give (traps otherwise). The curve is left as it was found. */
    void changeCurves (juce::AudioProcessor& processor);
}
