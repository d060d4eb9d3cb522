#pragma once

#include "dsp/MultiFXChainElement.h"
#include "dsp/MultiFXChainElementFactory.h"
#include "frame/SimpleProduct.h"
#include "model/ParameterListener.h"
#include "model/Preset.h"

#include <memory>

class MultiFxFrame;
class SimpleParameter;
class VEXOSkin;

/** The product of this plug-in: it hosts exactly one effect element made by a factory,
    offers the element's writable parameters to the host (from the element's last parameter
    to its first: that is the host's parameter order), runs the element once per audio
    block for the frame, passes the element's latency on to the frame, owns the skin model
    and the choice among the installed skins, and writes and applies its contents in the
    plug-in state, in presets and in the default state.

    A skin is identified by its folder name inside the product's "skins" folder, or, when
    none is installed under that name, inside the skins shipped with the plug-in. "skin" is
    written as that name; a full path that older states hold names the skin by its folder
    and is never read as a path. */
class MultiFxProduct : public SimpleProduct<Preset>,
                       public MultiOverSampler::Listener,
                       public ParameterListener,
                       public MultiFXChainElement::Listener
{
public:
    static constexpr const char* skinsFolderName = "skins";
    static constexpr const char* defaultSkinName = "default";
    static constexpr const char* skinFileName = "skin.vexoskin";

    /** Attaches itself to the frame (which owns it from then on), takes the factory and
        makes the element through it. */
    MultiFxProduct (MultiFxFrame& frame, std::unique_ptr<MultiFXChainElementFactory> factory);
    ~MultiFxProduct() override;

    XMLABLE_CLASS ("MultiFxProduct")

    //==============================================================================
    MultiFXChainElement* getElement() const noexcept { return element.get(); }

    /** One block through the element: input stage, kernel, output stage. The frame calls it
        under its processing lock with at most the prepared number of samples. */
    void processProduct (juce::AudioBuffer<float>& buffer) noexcept;

    void prepareToPlay (double sampleRate, int maximumBlockSize) override;
    void releaseResources() override;

    /** The default state: a new instance's, then default.xml where the user saved one; the
        preset bar starts again with no preset. */
    void reset() override;

    /** While on, the preset list hears every change of what a preset holds (the element's
        writable parameters and its mix), so that its "unmodified" answer follows the state.
        The frame turns it on while the editor is open: closed, nothing shows the answer,
        and changes from the host post no messages. Message thread. */
    void watchPresetState (bool watch);

    /** Tells the frame the element's latency. */
    void updateLatency();
    void oversampledRateChanged (double) override { updateLatency(); }
    void elementLatencyChanged() override { updateLatency(); }

    /** The "skins" choice selects the skin of that name. */
    void parameterChanged (Parameter* parameter, VEXOHistory* history) override;

    //==============================================================================
    /** The skin file becomes "skins"/name/"skin.vexoskin" below the product's folder; names
        with a path in them are refused. */
    void selectSkin (const juce::String& skinName);
    /** Loads the chosen skin when its file exists and differs from the one loaded. */
    void reloadSkin();
    /** The product's "skins" folder in the machine's data folder. */
    juce::File getSkinsFolder() const;
    /** The skin file of the skin of that name: the one installed in the skins folder, else
        the one shipped with the plug-in (which may not exist either). */
    juce::File findSkinFile (const juce::String& skinName) const;
    /** The skin folders to choose from: the installed ones, then the shipped ones whose
        names none of them has. */
    juce::Array<juce::File> findSkinFolders() const;
    const juce::File& getSkinFile() const noexcept { return skinFile; }
    VEXOSkin& getSkin() noexcept { return *skin; }
    /** The "skins" choice, made by the settings panel when two or more skins exist; or null. */
    SimpleParameter* getSkinsParameter() const noexcept { return skinsParameter.get(); }

    /** Selects the skin whose file the user chose, by its folder name, when the file is
        the skin file of a folder in the skins folder or of a shipped skin; false, and
        nothing changed, for any other file. */
    bool chooseSkinFile (const juce::File& file);

    bool hasSkin() override;
    /** The skin's size at its scale (at the scale a new page gives it while it has none);
        empty without a skin or for a skin without a size. */
    juce::Rectangle<float> getEditorSize() override;
    /** The skin page when there is a skin, else the element's editor. */
    std::unique_ptr<juce::Component> createEditorComponent() override;
    std::unique_ptr<juce::Component> createToolbar() override;

    /** The product's settings followed by the frame's "compensate". */
    juce::Array<juce::PropertyComponent*> getGlobalSettingsComponents() override;
    /** Global settings, then the skin's section (with the "skins" choice), then the element's. */
    void addPropertiesTo (juce::PropertyPanel& panel) override;

    //==============================================================================
    /** A preset of the product: the element's contents, the skin settings, "openGL" and the UI state. */
    std::unique_ptr<Preset> createPreset (PresetListBase* list, int mode) override;
    void loadPreset (PresetListBase* list, const juce::XmlElement* preset, VEXOHistory* history, int mode) override;

    /** "skin", "uiscale", "showPopups", "openGL", the oversampling settings and the meter's
        reading. */
    void removeUnappliedParts (juce::XmlElement& preset) override;

    /** The element's contents on the element itself, then "skin" (the skin's name),
        "uiscale", "showPopups". */
    void writeXml (juce::XmlElement& element, int mode) override;
    /** The element's contents; the skin settings only when restoring a whole state. */
    void readXml (const juce::XmlElement& element, int mode, VEXOHistory* history) override;

    /** The skin folder name a stored "skin" attribute names: the attribute itself, or the
        folder that holds the file a full path names; empty when it names none. */
    static juce::String skinNameFromAttribute (const juce::String& attribute);

private:
    /** "skin", "uiscale" and "showPopups", when restoring a whole state. */
    void readSkinSettings (const juce::XmlElement& element, int mode);

    juce::WeakReference<MultiFxFrame> frame;
    std::unique_ptr<MultiFXChainElementFactory> factory;
    std::unique_ptr<MultiFXChainElement> element;
    std::unique_ptr<VEXOSkin> skin;
    std::unique_ptr<SimpleParameter> skinsParameter;
    juce::File skinFile;
    std::unique_ptr<Preset> factoryState; // the whole state as constructed, before default.xml
    bool presetStateWatched = false;

    JUCE_DECLARE_WEAK_REFERENCEABLE (MultiFxProduct)
    JUCE_DECLARE_NON_COPYABLE (MultiFxProduct)
};
