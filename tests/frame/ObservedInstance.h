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

    /** Counts the designs, and those made while the processing lock was held (what an
        audio block would have waited for). */
    void countDesigns()
    {
        clipper().onDesign = [this]
        {
            ++designs;
            // The lock is re-entrant: only another thread can tell whether it is taken.
            bool taken = false;
            std::thread probe ([&]
            {
                taken = ! frame().getLock().tryEnter();
                if (! taken)
                    frame().getLock().exit();
            });
            probe.join();
            designsUnderLock += taken ? 1 : 0;
        };
    }

    int designs = 0, designsUnderLock = 0;
};
