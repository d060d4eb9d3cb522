#pragma once

#include "model/OnOffParameter.h"
#include "model/ParameterSource.h"
#include "model/PresetSource.h"
#include "model/PropertySource.h"
#include "model/SimpleNamableObject.h"
#include "model/SimpleParameter.h"
#include "model/XmlAble.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

class PresetListBase;
class StatusBar;
class VEXOFrame;
class VEXOHistory;

/** What a frame stands for: the plug-in's name and version, its data folders, the global
    settings "helpDelay" and "openGL", the per-machine config.xml, the per-user default
    state default.xml, presets of its state, and the product-specific pieces of the editor.

    Abstract: a concrete product supplies the persistent-object contents (readXml,
    writeXml, getXmlClassName) and the audio preparation. Constructing a product attaches
    it to its frame, which owns it from then on and deletes it first when it goes. */
class Product : public ParameterSource,
                public PresetSource,
                public PresetListListener,
                public virtual XmlAble,
                public virtual PropertySource,
                public virtual SimpleNamableObject
{
public:
    /** Name of the per-machine switches file in the common data folder. */
    static constexpr const char* configFileName = "config.xml";
    /** Name of the saved default state in the product's user folder. */
    static constexpr const char* defaultStateFileName = "default.xml";
    /** The one menu item offered before default.xml is replaced, and its id. */
    static constexpr const char* overwriteQuestion = "overwrite current settings?";
    static constexpr int overwriteItemId = 1;

    /** The settings row whose "save" button saves the present state as the default. */
    class SafeDefaultButton : public juce::ButtonPropertyComponent
    {
    public:
        explicit SafeDefaultButton (Product& product);
        ~SafeDefaultButton() override;

        void buttonClicked() override;
        juce::String getButtonText() const override { return "save"; }

    private:
        juce::WeakReference<Product> product;
    };

    /** A settings row whose button asks the frame for something: "reset to default state"
        (component ID "ResetState") and "export state to a file" ("ExportState"), which
        the editor no longer takes the host's keys for. Nothing once the frame is gone. */
    class FrameActionButton : public juce::ButtonPropertyComponent
    {
    public:
        using Action = void (VEXOFrame::*)();

        FrameActionButton (VEXOFrame& frame, const juce::String& rowName, const juce::String& buttonText,
                           const juce::String& componentID, Action action);
        ~FrameActionButton() override;

        void buttonClicked() override;
        juce::String getButtonText() const override { return buttonText; }

    private:
        juce::WeakReference<VEXOFrame> frame;
        juce::String buttonText;
        Action action;
    };

    /** Attaches the product to `frame` (which takes ownership) and names it. */
    Product (VEXOFrame& frame, const juce::String& name);
    ~Product() override;

    //==============================================================================
    /** The version record's version, as a 32-bit float. */
    virtual float getVersion();

    /** The product's main view; by default a list of its parameters. The caller owns it. */
    virtual std::unique_ptr<juce::Component> createEditorComponent();

    virtual void prepareToPlay (double sampleRate, int maximumBlockSize) = 0;
    virtual void releaseResources() = 0;

    /** Called when the frame resets to its defaults; nothing by default. */
    virtual void reset() {}

    /** The global settings are not offered as a parameter source. */
    Parameter* getParameter (int) override { return nullptr; }
    int getNumParameters() override { return 0; }

    virtual bool hasSkin() { return false; }
    /** The editor size the product prefers; all zero for none. */
    virtual juce::Rectangle<float> getEditorSize() { return {}; }

    /** A new status bar, width 0 and a standard row high, letting its children take clicks. */
    virtual std::unique_ptr<StatusBar> createStatusBar();

    /** New rows: "power", the save-as-default button, the reset and export buttons,
        "showHelp", "helpDelay", and "openGL" unless config.xml switches it off. The caller
        owns them. */
    virtual juce::Array<juce::PropertyComponent*> getGlobalSettingsComponents();
    virtual juce::String getGlobalSettingsName() { return "global settings"; }
    juce::Array<juce::PropertyComponent*> getPropertyComponents() override { return getGlobalSettingsComponents(); }
    juce::String getPropertySectionTitle() override { return getGlobalSettingsName(); }

    /** A new toolbar for the frame (null once the frame is gone). The caller owns it. */
    virtual std::unique_ptr<juce::Component> createToolbar();

    /** The component ID of the settings panel, also its help key. */
    static constexpr const char* settingsPanelID = "AdvancedSettings";

    /** A new settings panel holding this product's sections as they are now (for this
        product: the global settings, the skin's, the element's and both oversampling
        settings'), drawn see-through with white row labels and buffered. The editor shows
        it over its product view; the caller owns it. */
    std::unique_ptr<juce::PropertyPanel> createSettingsPanel();

    /** A preset of the product's name and version holding "pluginParameters" (preset mode),
        "openGL" and a copy of the UI state. */
    std::unique_ptr<Preset> createPreset (PresetListBase* list, int mode) override;

    /** Applies a preset: "pluginParameters", the UI state when it carries one, "openGL",
        then the product's own readXml. */
    void loadPreset (PresetListBase* list, const juce::XmlElement* preset,
                     VEXOHistory* history, int mode) override;

    /** The frame, or null once it is gone. */
    virtual VEXOFrame* getFrame() const;

    /** The product's preset list; none by default. */
    virtual PresetListBase* getPresetList() { return nullptr; }

    /** Saves the present state as default.xml; asks first (asynchronously) when the file
        exists, and writes nothing unless the answer is yes. */
    virtual void saveDefaultState();

    /** Applies default.xml, when present and readable, in full-state mode. */
    virtual void loadDefaultState();

    //==============================================================================
    /** The product's folder in the common data folder; nothing is created. */
    juce::File getProductDataFolder() const;

    /** default.xml in the user data folder's child named after the product. */
    juce::File getDefaultStateFile() const;

    /** Writes default.xml at once, without asking: the preset of the present state with
        the product's own element as its last child. False when it could not be written. */
    bool writeDefaultState();

    SimpleParameter& getHelpDelay() noexcept { return helpDelay; }
    OnOffParameter& getOpenGL() noexcept { return openGL; }

    /** Milliseconds the editor waits before it shows help: "helpDelay" × 1000, truncated. */
    int getHelpDelayMs() const;

    /** Reads the machine's config.xml (the product reads it when made): its "openGL"
        switch sets the setting; a missing or unreadable file leaves the setting as it is. */
    void readConfiguration();

    /** The parsed config.xml, or null when it was missing or unreadable. */
    const juce::XmlElement* getConfiguration() const noexcept { return configuration.get(); }

    /** The editor state kept with presets and the default state. */
    juce::XmlElement& getUIState() noexcept { return *uiState; }

private:
    SimpleParameter helpDelay { "helpDelay", 0.0, 2.0, 0.2 };   // seconds
    OnOffParameter openGL { "openGL", false };
    std::unique_ptr<juce::XmlElement> uiState;
    std::unique_ptr<juce::XmlElement> configuration;
    juce::WeakReference<VEXOFrame> frame;

    JUCE_DECLARE_WEAK_REFERENCEABLE (Product)
    JUCE_DECLARE_NON_COPYABLE (Product)
};
