#pragma once

#include "PluginFixture.h"

#include "dsp/ETork.h"

#include <functional>
#include <thread>

/** A clipper whose renderer design calls a hook first, on the designing thread. */
class ObservedClipper : public ETork
{
public:
    void designRenderer (OversamplingRenderer& renderer, const OversamplingLayout& layout) override
    {
        if (onDesign)
            onDesign();
        ETork::designRenderer (renderer, layout);
    }
    std::function<void()> onDesign;
};

/** The plug-in as a host makes it, with the observed clipper as its element, prepared for
    stereo. */
struct ObservedInstance : PluginInstance
{
    explicit ObservedInstance (double sampleRate = 48000.0, int blockSize = 64)
    {
        struct Factory : ETork::Factory
        {
            std::unique_ptr<XmlAbleFactoryProduct> create (const juce::XmlElement*) override
            {
                return std::make_unique<ObservedClipper>();
            }
        };
        auto made = std::make_unique<MultiFxFrame>();
        new MultiFxProduct (*made, std::make_unique<Factory>()); // owned by the frame
        processor = std::move (made);
        prepare (sampleRate, blockSize);
    }

    ObservedClipper& clipper() const { return dynamic_cast<ObservedClipper&> (element()); }

    ~ObservedInstance() { processor->removeListener (&latencyWatch); }

    /** Counts the designs and the latency reports to the host, and those of them made while
        the processing lock was held (what an audio block would have waited for). */
    void countDesigns()
    {
        clipper().onDesign = [this]
        {
            ++designs;
            designsUnderLock += processingLockTaken() ? 1 : 0;
        };
        processor->addListener (&latencyWatch);
    }

    /** Whether a thread holds the processing lock: asked from a thread of its own, since
        the lock is re-entrant. */
    bool processingLockTaken()
    {
        bool taken = false;
        std::thread probe ([&]
        {
            taken = ! frame().getLock().tryEnter();
            if (! taken)
                frame().getLock().exit();
        });
        probe.join();
        return taken;
    }

    int designs = 0, designsUnderLock = 0, latencyReports = 0, latencyReportsUnderLock = 0;

private:
    struct LatencyWatch : juce::AudioProcessorListener
    {
        explicit LatencyWatch (ObservedInstance& i) : instance (i) {}
        void audioProcessorParameterChanged (juce::AudioProcessor*, int, float) override {}
        void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails& details) override
        {
            if (! details.latencyChanged)
                return;
            ++instance.latencyReports;
            instance.latencyReportsUnderLock += instance.processingLockTaken() ? 1 : 0;
        }
        ObservedInstance& instance;
    } latencyWatch { *this };
};
