#pragma once

// What JUCE's VST3 wrapper (7.0.5) takes on trust in a host's process call. It copies every
// block through buffers of the length the host set it up for, and a longer block runs past
// their end; it walks the counts of buses, channels and frames as given, so a count below
// zero, or buses counted with no array for them, send it through memory that is not there.
// The plug-in's component checks the call first (isWellFormed) and hands a longer block to
// JUCE in pieces of the set-up length (Vst3BlockPieces), as its frame does with a longer
// block in any format.
#include <pluginterfaces/vst/ivstaudioprocessor.h>
#include <pluginterfaces/vst/ivstprocesscontext.h>

#include <algorithm>
#include <array>

namespace etork
{
    /** False for a call that no host can mean: counts below zero, or buses counted with no
        array of them. */
    inline bool isWellFormed (const Steinberg::Vst::ProcessData& data) noexcept
    {
        const auto busesAreThere = [] (const Steinberg::Vst::AudioBusBuffers* buses, Steinberg::int32 count)
        {
            return count >= 0 && (count == 0 || buses != nullptr)
                && std::all_of (buses, buses + count, [] (const auto& bus) { return bus.numChannels >= 0; });
        };
        return data.numSamples >= 0 && busesAreThere (data.inputs, data.numInputs) && busesAreThere (data.outputs, data.numOutputs);
    }

    /** A well-formed block cut into pieces of at most a given length, each with the host's
        channel pointers moved on to where the piece starts: nothing is copied, and each
        piece reads and writes the host's own memory. The parameter changes and events the
        host sent go with the first piece, the plug-in's own with the last; each piece gets
        the host's context with the time moved on to its start. Single precision only: the
        plug-in has no double-precision path, and JUCE refuses to be set up for one. Holds
        the pointers for up to `maxBuses` buses of `maxChannels` each way, made once with the
        component: the audio thread allocates nothing. */
    class Vst3BlockPieces
    {
    public:
        static constexpr Steinberg::int32 maxBuses = 8, maxChannels = 32;

        /** Calls `processPiece (ProcessData&)` for each piece of `data` in turn and returns
            the first result other than kResultOk, or kResultOk. A block with more buses or
            channels than this holds is refused (kInvalidArgument) before any piece. */
        template <typename ProcessPiece>
        Steinberg::tresult process (Steinberg::Vst::ProcessData& data, Steinberg::int32 largest, ProcessPiece&& processPiece)
        {
            using namespace Steinberg;
            if (! fits (data.inputs, data.numInputs) || ! fits (data.outputs, data.numOutputs) || largest <= 0)
                return kInvalidArgument;

            tresult result = kResultOk;
            Vst::ProcessContext context {};
            for (int32 start = 0; start < data.numSamples; start += largest)
            {
                auto piece = data;
                piece.numSamples = std::min (largest, data.numSamples - start);
                piece.inputs = moveOn (data.inputs, data.numInputs, start, inputs);
                piece.outputs = moveOn (data.outputs, data.numOutputs, start, outputs);
                if (start > 0)
                {
                    piece.inputParameterChanges = nullptr;
                    piece.inputEvents = nullptr;
                }
                if (start + piece.numSamples < data.numSamples)
                {
                    piece.outputParameterChanges = nullptr;
                    piece.outputEvents = nullptr;
                }
                if (data.processContext != nullptr)
                {
                    context = *data.processContext;
                    context.projectTimeSamples += start;
                    context.continousTimeSamples += start;
                    piece.processContext = &context;
                }
                if (const auto pieceResult = processPiece (piece); pieceResult != kResultOk && result == kResultOk)
                    result = pieceResult;
            }
            return result;
        }

    private:
        struct Buses
        {
            std::array<Steinberg::Vst::AudioBusBuffers, maxBuses> buses;
            std::array<std::array<Steinberg::Vst::Sample32*, maxChannels>, maxBuses> channels;
        };

        static bool fits (const Steinberg::Vst::AudioBusBuffers* buses, Steinberg::int32 count) noexcept
        {
            return count <= maxBuses
                && std::all_of (buses, buses + count, [] (const auto& bus) { return bus.numChannels <= maxChannels; });
        }

        static Steinberg::Vst::AudioBusBuffers* moveOn (const Steinberg::Vst::AudioBusBuffers* from, Steinberg::int32 count,
                                                        Steinberg::int32 start, Buses& into) noexcept
        {
            if (from == nullptr)
                return nullptr;
            for (Steinberg::int32 b = 0; b < count; ++b)
            {
                auto& bus = into.buses[(size_t) b];
                bus = from[b];
                if (bus.channelBuffers32 == nullptr)
                    continue;
                auto& channels = into.channels[(size_t) b];
                for (Steinberg::int32 c = 0; c < bus.numChannels; ++c)
                    channels[(size_t) c] = from[b].channelBuffers32[c] != nullptr ? from[b].channelBuffers32[c] + start : nullptr;
                bus.channelBuffers32 = channels.data();
            }
            return into.buses.data();
        }

        Buses inputs, outputs;
    };
}
