// etork-render: the command-line host over the e-tork plug-in itself.
#include "RenderJob.h"

#include "dsp/ETork.h"
#include "frame/MultiFxFrame.h"
#include "frame/MultiFxProduct.h"
#include "model/XmlAble.h"
#include "model/XmlReading.h"

juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter();

namespace
{
    MultiFxProduct* productOf (juce::AudioProcessor& processor)
    {
        auto* frame = dynamic_cast<MultiFxFrame*> (&processor);
        return frame != nullptr ? frame->getMultiFxProduct() : nullptr;
    }

    /** Applies a preset file as the preset menu does (preset mode, no undo). */
    juce::String applyPreset (juce::AudioProcessor& processor, const juce::File& file)
    {
        auto* product = productOf (processor);
        auto* list = product != nullptr ? product->getPresetList() : nullptr;
        if (list == nullptr)
            return "this plug-in takes no preset files";

        const auto path = file.getFullPathName();
        if (! XmlReading::isRegularFileWithin (file))
            return "cannot read preset \"" + path + "\": no such file, not a regular file or too large";

        auto preset = list->createPresetFromFile (file);
        if (preset == nullptr || list->applyPreset (std::move (preset), nullptr, XmlAble::preset) == nullptr)
            return "cannot apply preset \"" + path + "\": not an " + product->getName() + " preset";
        return {};
    }

    /** The clipper's "reduction" gauge, with its meter stepped every 20 ms of audio as its
        timer would step it in playback. */
    struct ReductionReader
    {
        double operator() (juce::AudioProcessor& processor, double seconds)
        {
            auto* product = productOf (processor);
            auto* clipper = product != nullptr ? dynamic_cast<ETork*> (product->getElement()) : nullptr;
            if (clipper == nullptr)
                return std::numeric_limits<double>::quiet_NaN();

            if (std::exchange (meteredProcessor, &processor) != &processor)
                ticks = 0;
            for (; ticks * 0.02 < seconds; ++ticks)
                clipper->getMeter().timerCallback();

            for (auto* p : clipper->getParameters())
                if (p->getName() == "reduction")
                    return p->getValue();
            return std::numeric_limits<double>::quiet_NaN();
        }

        const juce::AudioProcessor* meteredProcessor = nullptr;
        long ticks = 0; // 20 ms meter steps taken for that processor
    };
}

PluginHooks makePluginHooks()
{
    PluginHooks hooks;
    hooks.create = [] { return std::unique_ptr<juce::AudioProcessor> (createPluginFilter()); };
    hooks.applyPreset = applyPreset;
    hooks.readReduction = ReductionReader();
    return hooks;
}
