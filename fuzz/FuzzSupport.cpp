#include "FuzzSupport.h"

#include "dsp/ETork.h"
#include "model/DataFolders.h"
#include "model/PresetListBase.h"
#include "model/VEXOHistory.h"
#include "frame/MultiFxFrame.h"
#include "frame/MultiFxProduct.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter();

namespace juce
{
    // JUCE's Linux message loop step; modal loops are off in this build.
    bool dispatchNextMessageOnSystemQueue (bool returnIfNoPendingMessages);
}

namespace fuzz
{
namespace
{
    /** Every input writes files: in memory where the machine offers a folder there. */
    juce::File temporaryRoot()
    {
        const juce::File inMemory ("/dev/shm");
        return inMemory.isDirectory() && inMemory.hasWriteAccess()
                   ? inMemory
                   : juce::File::getSpecialLocation (juce::File::tempDirectory);
    }

    struct Process
    {
        Process()
            : base (temporaryRoot().getChildFile ("etork-fuzz-" + juce::Uuid().toString()))
        {
            base.getChildFile ("common").createDirectory();
            base.getChildFile ("user").createDirectory();
            setDataFolderRoots (base.getChildFile ("common"), base.getChildFile ("user"));
        }

        juce::ScopedJuceInitialiser_GUI juce;
        juce::File base;
    };

    Process& process()
    {
        // Made on the first input and never taken apart (JUCE's singletons would go at
        // static destruction in no useful order); only the folder goes at exit.
        static Process* p = []
        {
            auto* made = new Process();
            std::atexit ([] { process().base.deleteRecursively(); });
            return made;
        }();
        return *p;
    }
}

void beginInput()
{
    process();
}

void endInput()
{
    for (int i = 0; i < 100000 && juce::dispatchNextMessageOnSystemQueue (true); ++i) {}
}

juce::File commonFolder() { return getCommonDataFolder(); }
juce::File userFolder() { return getUserDataFolder(); }
juce::File productFolder() { return getProductDataFolder ("e-tork"); }

void writeFile (const juce::File& file, const uint8_t* data, size_t size)
{
    file.getParentDirectory().createDirectory();
    file.replaceWithData (data, size);
}

std::vector<NamedPart> splitFiles (const uint8_t* data, size_t size)
{
    static constexpr char separator[] = "\n@@@ ";
    constexpr size_t separatorSize = sizeof (separator) - 1;

    std::vector<NamedPart> parts;
    const auto* end = data + size;
    const auto* partStart = data;
    juce::String name;
    for (const auto* p = data;; )
    {
        const auto* found = size >= separatorSize
                              ? std::search (p, end, separator, separator + separatorSize)
                              : end;
        parts.push_back ({ name, partStart, (size_t) (found - partStart) });
        if (found == end)
            break;

        const auto* nameStart = found + separatorSize;
        const auto* nameEnd = std::find (nameStart, end, (uint8_t) '\n');
        // File names are ASCII here: any other byte ends the name's use.
        name.clear();
        for (const auto* c = nameStart; c < nameEnd; ++c)
            name += (*c >= 0x20 && *c < 0x7f) ? juce::String::charToString ((juce::juce_wchar) *c) : "?";
        partStart = p = nameEnd == end ? end : nameEnd + 1;
    }
    return parts;
}

std::unique_ptr<juce::AudioProcessor> createInstance()
{
    return std::unique_ptr<juce::AudioProcessor> (createPluginFilter());
}

MultiFxFrame& frameOf (juce::AudioProcessor& processor)
{
    return *dynamic_cast<MultiFxFrame*> (&processor);
}

MultiFxProduct& productOf (juce::AudioProcessor& processor)
{
    return *frameOf (processor).getMultiFxProduct();
}

namespace
{
    struct Shared
    {
        Shared() : instance (createInstance())
        {
            instance->getStateInformation (madeState);
        }

        std::unique_ptr<juce::AudioProcessor> instance;
        juce::MemoryBlock madeState;

        // True while the instance's last restore was of madeState and nothing has been
        // read into it since: restoring it again would change nothing (a third of the
        // time per input otherwise, since most inputs are refused or leave the state
        // as made).
        bool asMade = false;
    };

    Shared& shared()
    {
        // Like the process, never taken apart.
        static auto* made = new Shared();
        return *made;
    }
}

juce::AudioProcessor& sharedInstance()
{
    return *shared().instance;
}

juce::AudioProcessor& freshInstance()
{
    auto& instance = sharedInstance();
    auto& s = shared();
    if (! s.asMade)
        instance.setStateInformation (s.madeState.getData(), (int) s.madeState.getSize());
    // The input reads into the instance from here on.
    s.asMade = false;
    if (auto* presets = productOf (instance).getPresetList())
        presets->clearSnapshots();
    if (auto* history = frameOf (instance).getHistory())
        history->clearHistory();
    return instance;
}

namespace
{
    constexpr double rate = 44100.0;
    constexpr int blockSize = 64;

    /** Stereo in and out, prepared as a host prepares it. */
    void prepareStereo (juce::AudioProcessor& processor)
    {
        juce::AudioProcessor::BusesLayout layout;
        layout.inputBuses.add (juce::AudioChannelSet::stereo());
        layout.outputBuses.add (juce::AudioChannelSet::stereo());
        processor.setBusesLayout (layout);
        processor.setRateAndBufferSizeDetails (rate, blockSize);
        processor.prepareToPlay (rate, blockSize);
    }
}

void playAndSave (juce::AudioProcessor& processor)
{
    prepareStereo (processor);

    juce::AudioBuffer<float> buffer (2, blockSize);
    juce::MidiBuffer midi;
    for (int block = 0; block < 3; ++block)
    {
        for (int ch = 0; ch < 2; ++ch)
            for (int i = 0; i < blockSize; ++i)
                buffer.setSample (ch, i, (float) (1.5 * std::sin (0.05 * (block * blockSize + i) + ch)));
        processor.processBlock (buffer, midi);
    }
    processor.releaseResources();

    juce::MemoryBlock state;
    processor.getStateInformation (state);

    // A state saved as made restores as the made state restores, which freshInstance
    // has done before this input; the next input then starts from it as it stands.
    auto& s = shared();
    if (&processor == s.instance.get() && state == s.madeState)
    {
        s.asMade = true;
        return;
    }
    processor.setStateInformation (state.getData(), (int) state.getSize());
}

void changeCurves (juce::AudioProcessor& processor)
{
    auto* clipper = dynamic_cast<ETork*> (productOf (processor).getElement());
    if (clipper == nullptr)
        return;

    prepareStereo (processor);
    auto& type = clipper->getType();
    const double typeAsFound = type.getValue();
    const auto settings = clipper->getBlockSettings();
    const double dry = juce::jlimit (0.0, 1.0, clipper->getDryParameter().getValue());
    const double wet = juce::jlimit (0.0, 1.0, clipper->getWetParameter().getValue());
    constexpr double inputPeak = 0.9;
    const double clipped = clipper->bypass.getValue() != 0.0 ? inputPeak : settings.outputGain;
    // Every curve stays within ±1 before the output gain; the oversampling filters
    // overshoot a clipped signal's edges by far less than twice. Whatever else the state
    // holds (the frame bypassed, power off) may pass the input as it is.
    const double bound = 2.0 * juce::jmax (inputPeak, dry * inputPeak + wet * clipped);

    juce::AudioBuffer<float> buffer (2, blockSize);
    juce::MidiBuffer midi;
    int sample = 0;
    for (const char* signal : { "positive", "negative", "dc" })
        for (int from = 0; from < 5; ++from)
            for (int to = 0; to < 5; ++to)
            {
                if (from == to)
                    continue;
                for (int curve : { from, to })
                {
                    type.setValue (nullptr, {}, false, (double) curve);
                    for (int i = 0; i < blockSize; ++i, ++sample)
                    {
                        const double level = 0.5 + 0.4 * std::sin (0.007 * sample);
                        const double x = signal[0] == 'p' ? level : (signal[0] == 'n' ? -level : -0.3);
                        buffer.setSample (0, i, (float) x);
                        buffer.setSample (1, i, (float) (0.5 * x));
                    }
                    processor.processBlock (buffer, midi);
                    for (int ch = 0; ch < 2; ++ch)
                        for (int i = 0; i < blockSize; ++i)
                            if (! (std::abs (buffer.getSample (ch, i)) <= bound))
                            {
                                std::fprintf (stderr, "curve change %d -> %d on %s input: %g, bound %g\n",
                                              from, to, signal, (double) buffer.getSample (ch, i), bound);
                                __builtin_trap();
                            }
                }
            }

    type.setValue (nullptr, {}, false, typeAsFound);
    processor.releaseResources();
}
}
