// The VST3 build's process() keeps inside the memory its host hands it. The host here calls
// it as Ardour 7.3 does in an export (watched there): set up once for real time and blocks of
// 1024 frames, then blocks of 1024 marked offline, one stereo bus each way with the outputs on
// the inputs' memory, a process context and parameter lists, pink noise; and in the ways
// other hosts and Ardour's split cycles do: outputs of their own, no context or lists,
// silence flags, short, empty and over-long blocks, missing, empty and malformed buses. Every sample buffer, every
// array of channel pointers and every array of buses lies on guarded pages (GuardedPages),
// the inputs read-only: one byte read or written past an end, or written into an input,
// faults at once and is named. The plug-in's own memory is AddressSanitizer's to watch
// (scripts/test --sanitize address).
#include "../GuardedBytes.h"
#include "Vst3Module.h"

#include <public.sdk/source/common/memorystream.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <csignal>
#include <cstring>
#include <iomanip>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include <ucontext.h>

using namespace Steinberg;

namespace
{
    constexpr double sampleRate = 48000.0;
    // Past frame 167 935, where an Ardour export's heap held the last block before a
    // damaged chunk.
    constexpr int64 framesPerRun = 180000;
    constexpr size_t emptyBlocksPerRun = 64; // where no block takes the signal on (empty or refused)
    /** The signal falls silent for a while now and then, wherever the blocks fall. */
    bool isSilentAt (int64 frame) { return frame / 4096 % 5 == 4; }
    constexpr int polyphase = 0, linearPhase = 1;

    //==============================================================================
    /** The guarded memory of the block in progress by name, for the fault handler. */
    struct NamedPages
    {
        const char* name;
        const GuardedPages* pages;
    };

    std::array<NamedPages, 16> watched {};
    size_t numWatched = 0;

    void say (const char* text) { [[maybe_unused]] auto written = ::write (STDERR_FILENO, text, std::strlen (text)); }

    /** Names the host memory that the faulting access went past, then dies as it would. */
    void onFault (int signal, siginfo_t* info, void* context)
    {
       #if defined (__x86_64__)
        const auto* access = (static_cast<ucontext_t*> (context)->uc_mcontext.gregs[REG_ERR] & 2) != 0 ? "wrote " : "read ";
       #else
        const auto* access = "touched ";
       #endif
        for (size_t i = 0; i < numWatched; ++i)
        {
            const auto place = watched[i].pages->locate (info->si_addr);
            if (place == GuardedPages::Place::elsewhere)
                continue;
            say ("\nprocess() ");
            say (access);
            say (place == GuardedPages::Place::guardAfter ? "past the end of "
                 : place == GuardedPages::Place::guardBefore ? "before the start of " : "into ");
            say (watched[i].name);
            say ("\n");
            break;
        }
        std::signal (signal, SIG_DFL);
        std::raise (signal);
    }

    struct ScopedFaultNames
    {
        ScopedFaultNames()
        {
            struct sigaction action {};
            action.sa_sigaction = onFault;
            action.sa_flags = SA_SIGINFO;
            sigaction (SIGSEGV, &action, &previousSegv);
            sigaction (SIGBUS, &action, &previousBus);
        }

        ~ScopedFaultNames()
        {
            sigaction (SIGSEGV, &previousSegv, nullptr);
            sigaction (SIGBUS, &previousBus, nullptr);
            numWatched = 0;
        }

        void watch (const char* name, const GuardedPages& pages)
        {
            if (numWatched < watched.size())
                watched[numWatched++] = { name, &pages };
        }

        struct sigaction previousSegv {}, previousBus {};
    };

    //==============================================================================
    /** Pink noise (Paul Kellet's filter over white noise), its level about 6 dB below full
        scale and its peaks well above, so that the clipper works; the same for the same seed. */
    class PinkNoise
    {
    public:
        explicit PinkNoise (int64 seed) : white (seed) {}

        float next() noexcept
        {
            const auto w = white.nextFloat() * 2.0f - 1.0f;
            b0 = 0.99765f * b0 + w * 0.0990460f;
            b1 = 0.96300f * b1 + w * 0.2965164f;
            b2 = 0.57000f * b2 + w * 1.0526913f;
            return 0.3f * (b0 + b1 + b2 + w * 0.1848f);
        }

    private:
        juce::Random white;
        float b0 = 0, b1 = 0, b2 = 0;
    };

    //==============================================================================
    /** Host objects that have nothing to say, as a host passes them with no automation. */
    template <typename Interface>
    struct Silent : Interface
    {
        tresult PLUGIN_API queryInterface (const TUID, void** obj) override
        {
            *obj = nullptr;
            return kNoInterface;
        }
        uint32 PLUGIN_API addRef() override { return 1; }
        uint32 PLUGIN_API release() override { return 1; }
    };

    struct NoParameterChanges final : Silent<Vst::IParameterChanges>
    {
        int32 PLUGIN_API getParameterCount() override { return 0; }
        Vst::IParamValueQueue* PLUGIN_API getParameterData (int32) override { return nullptr; }
        Vst::IParamValueQueue* PLUGIN_API addParameterData (const Vst::ParamID&, int32& index) override
        {
            index = 0;
            return nullptr;
        }
    };

    struct NoEvents final : Silent<Vst::IEventList>
    {
        int32 PLUGIN_API getEventCount() override { return 0; }
        tresult PLUGIN_API getEvent (int32, Vst::Event&) override { return kResultFalse; }
        tresult PLUGIN_API addEvent (Vst::Event&) override { return kResultOk; }
    };

    //==============================================================================
    /** An oversampling setting: its ratio's exponent (0 is x1, 3 is x8) and filter type. */
    struct Oversampling
    {
        int ratio = 0;
        int filterType = polyphase;
    };

    enum class Buses
    {
        inPlace,         // one stereo bus each way, the outputs on the inputs' memory (Ardour)
        separate,        // the same, the outputs on memory of their own
        inputsMissing,   // no input bus: numInputs 0, inputs null
        emptyBusesAfter, // a second bus each way with no channels and null channel pointers
        none,            // no buses at all, as a host flushing parameters passes them
        countsOnly       // a bus each way counted, and null for the arrays of buses
    };

    /** The buses counted each way. */
    std::pair<int32, int32> countsOf (Buses buses)
    {
        switch (buses)
        {
            case Buses::emptyBusesAfter: return { 2, 2 };
            case Buses::inputsMissing:   return { 0, 1 };
            case Buses::none:            return { 0, 0 };
            default:                     return { 1, 1 };
        }
    }

    struct ProcessCase
    {
        std::string name;
        Oversampling realtime;
        std::optional<Oversampling> offline;   // the offline setting apart, or following the other
        int32 setupMode = Vst::kRealtime;      // Ardour sets up for real time once,
        int32 mode = Vst::kOffline;            // then exports with its blocks offline
        int modeFlipsEvery = 0;                // blocks between flips of the blocks' mode
        int32 maxBlock = 1024;                 // 0 or less: the set-up is refused
        std::vector<int32> blocks { 1024 };    // frames of each block, in turn
        Buses buses = Buses::inPlace;
        bool hostObjects = true;               // a process context, parameter lists, event lists
        bool silenceFlagged = false;           // inputs silent for a whole block are flagged so
        bool refused = false;                  // every block is refused
    };

    void PrintTo (const ProcessCase& c, std::ostream* os) { *os << c.name; }

    /** What a host gets back from a run: the outputs, or what went wrong. */
    struct Run
    {
        std::vector<float> left, right;
        std::string problem;
    };

    //==============================================================================
    /** One bus's channels as the host holds them: each channel's samples and the array of
        channel pointers on guarded pages of their own. A block of n frames lies on the last n
        samples of each channel, its end against the guard. */
    class GuardedBus
    {
    public:
        explicit GuardedBus (int32 maxFrames)
            : samples { std::make_unique<GuardedPages> (sizeof (float) * (size_t) maxFrames),
                        std::make_unique<GuardedPages> (sizeof (float) * (size_t) maxFrames) },
              pointers (2 * sizeof (float*)),
              maxFrames (maxFrames)
        {
        }

        /** This bus's channel pointers, set to a block of `frames` on the samples of
            `memory`: this bus's own, or another's (outputs in place). */
        float** channelsOn (const GuardedBus& memory, int32 frames)
        {
            pointers.setWritable (true);
            auto** array = static_cast<float**> (pointers.data());
            for (size_t c = 0; c < samples.size(); ++c)
                array[c] = memory.channel (c) + (maxFrames - frames);
            pointers.setWritable (false);
            return array;
        }

        float* channel (size_t c) const { return static_cast<float*> (samples[c]->data()); }

        void setWritable (bool writable)
        {
            for (auto& s : samples)
                s->setWritable (writable);
        }

        bool slackIsIntact() const
        {
            return std::all_of (samples.begin(), samples.end(), [] (auto& s) { return s->slackIsIntact(); });
        }

        void watch (ScopedFaultNames& names, const char* left, const char* right, const char* array) const
        {
            names.watch (left, *samples[0]);
            names.watch (right, *samples[1]);
            names.watch (array, pointers);
        }

    private:
        std::array<std::unique_ptr<GuardedPages>, 2> samples;
        GuardedPages pointers;
        const int32 maxFrames;
    };

    /** An array of `count` buses on guarded pages. */
    class GuardedBusArray
    {
    public:
        explicit GuardedBusArray (int32 count) : pages (sizeof (Vst::AudioBusBuffers) * (size_t) count), count (count)
        {
            for (int32 i = 0; i < count; ++i)
                new (get() + i) Vst::AudioBusBuffers();
        }

        Vst::AudioBusBuffers* get() const { return count > 0 ? static_cast<Vst::AudioBusBuffers*> (pages.data()) : nullptr; }

        GuardedPages pages;
        const int32 count;
    };

    //==============================================================================
    /** The component's state with its real-time oversampling setting as given, and its
        offline setting following that one or, when given, set apart; false when the state
        held no such settings or was refused. */
    bool setOversampling (Vst::IComponent& component, Oversampling realtime, std::optional<Oversampling> offline)
    {
        auto* stream = new MemoryStream();
        std::string state;
        if (component.getState (stream) == kResultOk)
            state.assign (stream->getData(), (size_t) stream->getSize());
        stream->release();

        // A digit for a digit: the length written into the state stays right. The preset
        // inside the state holds the same settings; it is changed too.
        const auto setDigit = [&state] (size_t from, size_t to, const std::string& attribute, int value)
        {
            const auto at = state.find (attribute, from);
            if (at >= to || ! std::isdigit ((unsigned char) state[at + attribute.size()]) || state[at + attribute.size() + 1] != '"')
                return false;
            state[at + attribute.size()] = (char) ('0' + value);
            return true;
        };
        int settings = 0;
        for (const std::string name : { "multioversampler", "offlinemultioversampler" })
        {
            const bool isOffline = name != "multioversampler";
            const auto setting = isOffline ? offline.value_or (realtime) : realtime;
            for (auto at = state.find ("<" + name + " "); at != std::string::npos; at = state.find ("<" + name + " ", at + 1), ++settings)
            {
                const auto end = state.find ("</" + name + ">", at);
                if (! setDigit (at, end, " ratio=\"", setting.ratio) || ! setDigit (at, end, " mode=\"", setting.filterType)
                    || (isOffline && ! setDigit (at, end, "<parameter name=\"sync\" value=\"", offline ? 0 : 1)))
                    return false;
            }
        }

        stream = new MemoryStream();
        stream->write (state.data(), (int32) state.size(), nullptr);
        int64 start = 0;
        stream->seek (0, IBStream::kIBSeekSet, &start);
        const bool restored = component.setState (stream) == kResultOk;
        stream->release();
        return settings == 4 && restored;
    }

    /** A component made, set up as the case says and activated; released with its host. */
    struct ActiveComponent
    {
        ActiveComponent (IPluginFactory& factory, const TUID componentId, const ProcessCase& c)
        {
            component = make<Vst::IComponent> (factory, componentId);
            if (component == nullptr || component->initialize (nullptr) != kResultOk
                || component->queryInterface (Vst::IAudioProcessor::iid, (void**) &processor) != kResultOk)
            {
                problem = "component not set up";
                return;
            }
            if (! setOversampling (*component, c.realtime, c.offline))
            {
                problem = "no oversampling setting in the state";
                return;
            }
            // As Ardour does: every bus the plug-in has made active, then set up and started.
            for (auto direction : { Vst::kInput, Vst::kOutput })
                for (int32 bus = 0; bus < component->getBusCount (Vst::kAudio, direction); ++bus)
                    component->activateBus (Vst::kAudio, direction, bus, true);
            Vst::ProcessSetup setup { c.setupMode, Vst::kSample32, c.maxBlock, sampleRate };
            if ((processor->setupProcessing (setup) == kResultOk) != (c.maxBlock > 0))
            {
                problem = c.maxBlock > 0 ? "not set up" : "set up for blocks of " + std::to_string (c.maxBlock);
                return;
            }
            if (component->setActive (true) != kResultOk)
            {
                problem = "not activated";
                return;
            }
            processor->setProcessing (true);
            active = true;
        }

        ~ActiveComponent()
        {
            if (active)
            {
                processor->setProcessing (false);
                component->setActive (false);
            }
            if (processor != nullptr)
                processor->release();
            if (component != nullptr)
            {
                component->terminate();
                component->release();
            }
        }

        Vst::IComponent* component = nullptr;
        Vst::IAudioProcessor* processor = nullptr;
        bool active = false;
        std::string problem;
    };

    /** Runs the case through a component of its own: the signal in blocks, each on guarded
        memory, checked after each block. */
    Run run (IPluginFactory& factory, const TUID componentId, const ProcessCase& c)
    {
        Run result;
        ActiveComponent plugin (factory, componentId, c);
        if (! plugin.problem.empty())
        {
            result.problem = plugin.problem;
            return result;
        }

        const int32 largest = *std::max_element (c.blocks.begin(), c.blocks.end());
        const int32 memoryFrames = std::max (largest, 1);
        GuardedBus in (memoryFrames), out (memoryFrames);
        const auto [numInputs, numOutputs] = countsOf (c.buses);
        GuardedBusArray inputs (numInputs), outputs (numOutputs);

        ScopedFaultNames names;
        in.watch (names, "input channel 0", "input channel 1", "the input channel pointers");
        out.watch (names, "output channel 0", "output channel 1", "the output channel pointers");
        names.watch ("the input buses", inputs.pages);
        names.watch ("the output buses", outputs.pages);

        NoParameterChanges inChanges, outChanges;
        NoEvents inEvents, outEvents;
        Vst::ProcessContext context {};
        context.state = Vst::ProcessContext::kPlaying | Vst::ProcessContext::kTempoValid | Vst::ProcessContext::kTimeSigValid;
        context.sampleRate = sampleRate;
        context.tempo = 120.0;
        context.timeSigNumerator = context.timeSigDenominator = 4;

        PinkNoise noise[] = { PinkNoise (38), PinkNoise (1038) };
        int64 done = 0;
        const auto more = [&] (size_t b) { return largest > 0 && ! c.refused ? done < framesPerRun : b < emptyBlocksPerRun; };
        for (size_t b = 0; more (b) && result.problem.empty(); ++b)
        {
            const auto frames = (int32) std::min<int64> (c.blocks[b % c.blocks.size()], framesPerRun - done);
            const auto span = std::max (frames, 0); // the host's memory for a count below 0
            const bool silent = span > 0 && isSilentAt (done) && isSilentAt (done + span - 1);

            in.setWritable (true);
            for (size_t ch = 0; ch < 2; ++ch)
            {
                auto* samples = in.channel (ch) + (memoryFrames - span);
                for (int32 i = 0; i < span; ++i)
                {
                    const auto value = noise[ch].next(); // drawn where silent too: the same signal in any blocks
                    samples[i] = isSilentAt (done + i) ? 0.0f : value;
                }
            }
            in.setWritable (c.buses == Buses::inPlace);
            out.setWritable (true);
            std::fill (out.channel (0), out.channel (0) + memoryFrames, 0.0f);
            std::fill (out.channel (1), out.channel (1) + memoryFrames, 0.0f);

            inputs.pages.setWritable (true);
            outputs.pages.setWritable (true);
            auto* inBuses = inputs.get();
            auto* outBuses = outputs.get();
            if (numInputs > 0)
            {
                inBuses[0].numChannels = 2;
                inBuses[0].channelBuffers32 = in.channelsOn (in, span);
                inBuses[0].silenceFlags = silent && c.silenceFlagged ? 3 : 0;
            }
            if (numOutputs > 0)
            {
                outBuses[0].numChannels = 2;
                outBuses[0].channelBuffers32 = out.channelsOn (c.buses == Buses::inPlace ? in : out, span);
                outBuses[0].silenceFlags = 0;
            }
            inputs.pages.setWritable (false);
            const std::vector<Vst::AudioBusBuffers> outBusesBefore (outBuses, outBuses + numOutputs);

            Vst::ProcessData data;
            const bool flipped = c.modeFlipsEvery > 0 && (b / (size_t) c.modeFlipsEvery) % 2 == 1;
            data.processMode = flipped ? (c.mode == Vst::kOffline ? Vst::kRealtime : Vst::kOffline) : c.mode;
            data.symbolicSampleSize = Vst::kSample32;
            data.numSamples = frames;
            data.numInputs = numInputs;
            data.numOutputs = numOutputs;
            data.inputs = c.buses == Buses::countsOnly ? nullptr : inBuses;
            data.outputs = c.buses == Buses::countsOnly ? nullptr : outBuses;
            if (c.hostObjects)
            {
                data.inputParameterChanges = &inChanges;
                data.outputParameterChanges = &outChanges;
                data.inputEvents = &inEvents;
                data.outputEvents = &outEvents;
                data.processContext = &context;
                context.projectTimeSamples = done;
                context.continousTimeSamples = done;
            }

            const auto block = "block " + std::to_string (b) + " (" + std::to_string (frames) + " frames)";
            if ((plugin.processor->process (data) != kResultOk) != c.refused)
                result.problem = block + (c.refused ? " was taken" : " was refused");

            in.setWritable (true);
            if (! in.slackIsIntact() || ! out.slackIsIntact())
                result.problem = block + ": something was written in front of a channel";
            for (int32 bus = 0; bus < numOutputs; ++bus)
            {
                const auto& now = outBuses[bus];
                const auto& before = outBusesBefore[(size_t) bus];
                if (now.numChannels != before.numChannels || now.channelBuffers32 != before.channelBuffers32)
                    result.problem = block + ": an output bus was changed";
                // The plug-in may report silent channels; a channel reported silent must be.
                for (int32 ch = 0; ch < now.numChannels && ch < 64; ++ch)
                    if ((now.silenceFlags >> ch) & 1)
                        for (int32 i = 0; i < span; ++i)
                            if (now.channelBuffers32[ch][i] != 0.0f)
                                result.problem = block + ": a channel flagged silent is not";
            }
            const auto& written = c.buses == Buses::inPlace ? in : out;
            for (auto [ch, into] : { std::pair { 0, &result.left }, std::pair { 1, &result.right } })
                into->insert (into->end(), written.channel ((size_t) ch) + (memoryFrames - span), written.channel ((size_t) ch) + memoryFrames);
            done += span;
        }
        return result;
    }

    /** The same signal through the plainest host: the case's settings and mode, buses of
        their own each way, every host object given, no flags, no block larger than the
        plug-in was prepared for. The case must sound like it where it differs from it only
        in how the host passes its memory. */
    ProcessCase plainHostFor (const ProcessCase& c)
    {
        auto plain = c;
        plain.name += " in the plainest host";
        plain.buses = Buses::separate;
        plain.hostObjects = true;
        plain.silenceFlagged = false;
        plain.blocks.clear();
        for (auto frames : c.blocks)
            for (int32 start = 0; start < std::max (frames, 1); start += c.maxBlock)
                plain.blocks.push_back (std::min (c.maxBlock, frames - start));
        return plain;
    }

    bool soundsLikePlainHost (const ProcessCase& c)
    {
        return (c.buses == Buses::separate || c.buses == Buses::inPlace) && c.maxBlock > 0;
    }

    std::string firstDifference (const Run& a, const Run& b)
    {
        std::ostringstream text;
        text << std::setprecision (9);
        if (a.left.size() != b.left.size())
            text << a.left.size() << " frames against " << b.left.size();
        for (size_t i = 0; i < a.left.size() && text.tellp() == 0; ++i)
            if (a.left[i] != b.left[i] || a.right[i] != b.right[i])
                text << "frame " << i << ": " << a.left[i] << ", " << a.right[i] << " against " << b.left[i] << ", " << b.right[i];
        return text.str();
    }
}

class Vst3ProcessBounds : public ::testing::TestWithParam<ProcessCase>
{
protected:
    void SetUp() override
    {
        ASSERT_NE (module.factory, nullptr) << "cannot enter " << module.binary.getFullPathName();
        ASSERT_TRUE (module.findComponent (componentId));
    }

    Vst3Module module;
    TUID componentId {};
};

TEST_P (Vst3ProcessBounds, StaysInsideTheHostsMemoryAndSoundsAsInThePlainestHost)
{
    const auto& c = GetParam();
    const auto result = run (*module.factory, componentId, c);
    ASSERT_EQ (result.problem, "");
    if (c.buses == Buses::none || c.refused)
        return;

    ASSERT_EQ (result.left.size(), (size_t) framesPerRun);
    const auto finite = [] (const std::vector<float>& v) { return std::all_of (v.begin(), v.end(), [] (float x) { return std::isfinite (x); }); };
    EXPECT_TRUE (finite (result.left) && finite (result.right));

    if (! soundsLikePlainHost (c))
        return;
    const auto plain = plainHostFor (c);
    if (plain.blocks == c.blocks && plain.buses == c.buses && plain.hostObjects == c.hostObjects && plain.silenceFlagged == c.silenceFlagged)
        return; // this case is its own plainest host
    const auto expected = run (*module.factory, componentId, plain);
    ASSERT_EQ (expected.problem, "");
    EXPECT_EQ (firstDifference (result, expected), "");
}

namespace
{
    ProcessCase ardourExport (std::string name, Oversampling oversampling)
    {
        ProcessCase c;
        c.name = std::move (name);
        c.realtime = oversampling;
        return c;
    }

    template <typename Change>
    ProcessCase with (ProcessCase c, std::string name, Change&& change)
    {
        c.name = std::move (name);
        change (c);
        return c;
    }

    const ProcessCase x8Linear = ardourExport ("ArdourExportX8LinearPhase", { 3, linearPhase });
}

INSTANTIATE_TEST_SUITE_P (
    Hosts, Vst3ProcessBounds,
    ::testing::Values (
        ardourExport ("ArdourExportX1Polyphase", { 0, polyphase }),
        ardourExport ("ArdourExportX1LinearPhase", { 0, linearPhase }),
        ardourExport ("ArdourExportX8Polyphase", { 3, polyphase }),
        x8Linear,
        with (x8Linear, "OutputsOfTheirOwn", [] (auto& c) { c.buses = Buses::separate; }),
        with (x8Linear, "SetUpOffline", [] (auto& c) { c.setupMode = Vst::kOffline; }),
        with (x8Linear, "Realtime", [] (auto& c) { c.mode = Vst::kRealtime; }),
        // The renderers and the latency change between blocks, as Ardour goes from playing
        // to an export and back.
        with (x8Linear, "OfflineSettingOfItsOwn", [] (auto& c)
        {
            c.realtime = { 0, polyphase };
            c.offline = Oversampling { 3, linearPhase };
            c.modeFlipsEvery = 7;
        }),
        with (x8Linear, "NoContextNoListsNoEvents", [] (auto& c) { c.hostObjects = false; }),
        with (x8Linear, "SilentInputsFlagged", [] (auto& c) { c.silenceFlagged = true; }),
        // Ardour splits a cycle where automation or a loop point falls.
        with (x8Linear, "SplitCycles", [] (auto& c) { c.blocks = { 1024, 1, 37, 986, 0, 512, 512 }; }),
        with (x8Linear, "ShortBlocks", [] (auto& c) { c.blocks = { 511 }; }),
        with (x8Linear, "BlocksLargerThanPrepared", [] (auto& c) { c.maxBlock = 512; }),
        with (x8Linear, "SetUpWithoutABlockSize", [] (auto& c) { c.maxBlock = 0; }),
        with (x8Linear, "FewerThanNoFrames", [] (auto& c) { c.blocks = { -1 }; c.refused = true; }),
        with (x8Linear, "BusesCountedButNotGiven", [] (auto& c) { c.buses = Buses::countsOnly; c.refused = true; }),
        with (x8Linear, "NoInputBus", [] (auto& c) { c.buses = Buses::inputsMissing; }),
        with (x8Linear, "EmptyBusesAfterTheMainOnes", [] (auto& c) { c.buses = Buses::emptyBusesAfter; }),
        with (x8Linear, "ParameterFlushWithoutBuses", [] (auto& c) { c.buses = Buses::none; c.blocks = { 0 }; })),
    [] (const auto& info) { return info.param.name; });
