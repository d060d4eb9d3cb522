// etork-render: the command-line host over the e-tork plug-in itself, made as the plug-in's
// entry makes it (it shows no editor, so it needs none of the entry's keys for a host).
#include "RenderJob.h"

#include "HostParameters.h"
#include "WorkingFolder.h"

#include "dsp/ETork.h"
#include "frame/HostParameter.h"
#include "frame/MultiFxFrame.h"
#include "frame/MultiFxProduct.h"
#include "model/PresetListBase.h"
#include "model/XmlAble.h"
#include "model/XmlReading.h"
#include "plugin/ETorkInstance.h"

namespace
{
    MultiFxProduct* productOf (juce::AudioProcessor& processor)
    {
        auto* frame = dynamic_cast<MultiFxFrame*> (&processor);
        return frame != nullptr ? frame->getMultiFxProduct() : nullptr;
    }

    /** The name the preset menu shows for a preset file. */
    juce::String menuName (const juce::File& file)
    {
        if (auto root = XmlReading::parseFile (file))
            return PresetListBase::getMenuText (*root, file);
        return file.getFileNameWithoutExtension();
    }

    /** The user or factory preset the preset menu shows under this name (any case). */
    juce::File findPresetNamed (PresetListBase& list, const juce::String& name)
    {
        for (const auto& path : list.getPresetFiles())
            if (const juce::File file (path); menuName (file).equalsIgnoreCase (name.trim())
                                              || file.getFileNameWithoutExtension().equalsIgnoreCase (name.trim()))
                return file;
        return {};
    }

    /** Applies a preset file as the preset menu does (preset mode, no undo). A name that is
        no file names a preset of the preset menu: "--preset 'drum bus'". */
    juce::String applyPreset (juce::AudioProcessor& processor, const juce::File& given)
    {
        auto* product = productOf (processor);
        auto* list = product != nullptr ? product->getPresetList() : nullptr;
        if (list == nullptr)
            return "this plug-in takes no preset files";

        auto file = given;
        if (! file.exists())
        {
            file = findPresetNamed (*list, given.getFileName());
            if (file == juce::File())
            {
                juce::StringArray names;
                for (const auto& path : list->getPresetFiles())
                    names.add (menuName (juce::File (path)));
                return "no preset file \"" + WorkingFolder::shown (given) + "\" and no preset named \"" + given.getFileName()
                       + "\"" + (names.isEmpty() ? juce::String() : "; the presets are: " + names.joinIntoString (", "));
            }
        }

        const auto path = WorkingFolder::shown (file);
        if (! XmlReading::isRegularFileWithin (file))
            return "cannot read preset \"" + path + "\": no such file, not a regular file or too large";

        auto preset = list->createPresetFromFile (file);
        if (preset == nullptr || list->applyPreset (std::move (preset), nullptr, XmlAble::preset) == nullptr)
            return "cannot apply preset \"" + path + "\": not an " + product->getName() + " preset";
        return {};
    }

    /** A saved state holds the preset list's element, through which the values come back;
        a state exported from the editor holds only the product's element, which a state
        restores nothing from (--preset applies it). */
    juce::String checkState (juce::AudioProcessor& processor, const juce::XmlElement& state)
    {
        auto* product = productOf (processor);
        auto* list = product != nullptr ? product->getPresetList() : nullptr;
        if (list == nullptr || list->findXml (state) != nullptr)
            return {};
        if (product->findXml (state) != nullptr)
            return "it is a state exported from the editor, which --preset applies";
        return "it holds no saved state";
    }

    /** The clipper's "reduction" gauge, with its meter stepped every 20 ms of audio as its
        timer would step it in playback. A render reads it after every block: the clipper
        and its gauge are looked up once, on the first reading (the lookup allocates). */
    struct ReductionReader
    {
        double operator() (juce::AudioProcessor& processor, double seconds)
        {
            if (std::exchange (meteredProcessor, &processor) != &processor)
            {
                ticks = 0;
                auto* product = productOf (processor);
                clipper = product != nullptr ? dynamic_cast<ETork*> (product->getElement()) : nullptr;
                gauge = nullptr;
                if (clipper != nullptr)
                    for (auto* p : clipper->getParameters())
                        if (p->getName() == "reduction")
                            gauge = p;
            }
            if (gauge == nullptr)
                return std::numeric_limits<double>::quiet_NaN();

            for (; ticks * 0.02 < seconds; ++ticks)
                clipper->getMeter().timerCallback();
            return gauge->getValue();
        }

        const juce::AudioProcessor* meteredProcessor = nullptr;
        ETork* clipper = nullptr;
        Parameter* gauge = nullptr;
        long ticks = 0; // 20 ms meter steps taken for that processor
    };
}

namespace
{
    /** One of the element's own settings, shown and set as the host parameters are, under
        a name of its own ("realtime.ratio"). */
    class NamedSetting : public HostParameter
    {
    public:
        NamedSetting (Parameter& parameter, const juce::String& settingName)
            : HostParameter (parameter, settingName.replaceCharacter ('.', '_')), name (settingName)
        {
        }

        juce::String getName (int maximumStringLength) const override
        {
            return maximumStringLength > 0 ? name.substring (0, maximumStringLength) : name;
        }

    private:
        const juce::String name;
    };

    /** The settings the plug-in's editor reaches but a host does not: the element's mono
        switch and dry/wet mix, and both oversampling settings (the real-time one has no
        setting to follow, so no "sync"). */
    HostParameters::Settings elementSettings (juce::AudioProcessor& processor)
    {
        HostParameters::Settings settings;
        auto* product = productOf (processor);
        auto* element = product != nullptr ? product->getElement() : nullptr;
        if (element == nullptr)
            return settings;

        auto add = [&settings] (Parameter& p, const juce::String& name)
        {
            settings.push_back (std::make_unique<NamedSetting> (p, name));
        };
        add (element->getMonoParameter(), "mono");
        add (element->getDryParameter(), "dry");
        add (element->getWetParameter(), "wet");

        for (auto* oversampler : { &element->getRealtimeOversampler(), &element->getOfflineOversampler() })
        {
            const juce::String prefix = oversampler == &element->getRealtimeOversampler() ? "realtime." : "offline.";
            if (oversampler != &element->getRealtimeOversampler())
                add (oversampler->getSyncParameter(), prefix + "sync");
            add (oversampler->getRatioParameter(), prefix + "ratio");
            add (oversampler->getTypeParameter(), prefix + "type");
            add (oversampler->getMinRateParameter(), prefix + "minRate");
        }
        return settings;
    }
}

PluginHooks makePluginHooks()
{
    PluginHooks hooks;
    hooks.create = [] { return std::unique_ptr<juce::AudioProcessor> (makeETorkInstance()); };
    hooks.applyPreset = applyPreset;
    hooks.readReduction = ReductionReader();
    hooks.settings = elementSettings;
    hooks.checkState = checkState;
    return hooks;
}
