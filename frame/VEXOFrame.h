#pragma once

#include "frame/AudioProcessorLight.h"
#include "frame/LayoutStore.h"
#include "model/IdObject.h"
#include "model/LockSource.h"
#include "model/PropertySource.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

class ContextEditorManager;
class ContextEditorManagerScene;
class FactoryPrograms;
class OnOffParameter;
class PresetListBase;
class Product;
class VEXOHistory;

/** The processor the host sees for one plug-in instance, minus the per-block audio work
    that the effect frame adds. It sets up the buses, owns the product, the undo history,
    the processing lock, the switches "power" and "showHelp", the command manager, the
    context-editor manager and the layout state that outlives the editor, and makes the
    editor on request. Views find the history, the lock and the layout slots by walking up
    to the editor, which hands out this frame's.

    The command manager is made when first asked for (the editor asks): JUCE's command
    manager and key-mapping set make JUCE's desktop, which connects to the X display, and
    an instance without an editor must not (a host would die with a display that goes
    away). Until then the state carries the key mappings a new manager would have.

    Deletion order matters: the product (and with it the effect element) goes first, while
    the history, the lock and the switches still exist. */
class VEXOFrame : public AudioProcessorLight,
                  public juce::ChangeListener,
                  public juce::MenuBarModel,
                  public PropertySource,
                  public LayoutStore,
                  public virtual juce::ChangeBroadcaster,
                  public virtual IdObject
{
public:
    /** Channel configurations, "in_out" pairs separated by "__"; the first one makes the
        buses, and every one is an accepted layout. */
    static constexpr const char* channelConfigurations = "2_2__1_1";

    static constexpr int defaultEditorWidth = 900;
    static constexpr int defaultEditorHeight = 556;
    /** Limits of an editor size taken from a stored state, in pixels. */
    static constexpr int minEditorSize = 64;
    static constexpr int maxEditorSize = 8192;

    VEXOFrame();
    ~VEXOFrame() override;

    //==============================================================================
    /** The product's name; "unnamed" before a product is attached. */
    const juce::String getName() const override;
    void prepareToPlay (double sampleRate, int maximumBlockSize) override;
    void releaseResources() override;
    juce::AudioProcessorEditor* createEditor() override;

    /** The editor window calls this when it opens (true) and closes (false), on the
        message thread; readings that need a timer (meters) run it only meanwhile. */
    virtual void setEditorShown (bool) {}

    /** The factory presets (FactoryPrograms), from the list the product gave with
        setProgramSource; without any, one program named like the product that changes
        nothing. */
    int getNumPrograms() override;
    int getCurrentProgram() override;
    void setCurrentProgram (int index) override;
    const juce::String getProgramName (int index) override;

    /** Offers the list's factory presets to the host as its programs; the product calls it
        once its preset list exists, with the message thread held. */
    void setProgramSource (PresetListBase& presets);

    /** A layout matches a configuration when its first input and first output bus have
        that configuration's channel counts (0 for a missing bus). */
    bool isBusesLayoutSupported (const BusesLayout& layouts) const override;

    //==============================================================================
    /** The command manager, made at the first call. Message thread (or with it held). */
    juce::ApplicationCommandManager& getCommandManager();
    /** The command manager's key mappings (making the manager). */
    juce::KeyPressMappingSet* getKeyMappings() { return getCommandManager().getKeyMappings(); }

    /** The key mappings' element for the state, as JUCE writes it (differences from the
        defaults), without making the manager. */
    std::unique_ptr<juce::XmlElement> createKeyMappingsXml();
    /** Restores the key mappings from their state element, or keeps it for the manager
        not made yet. Elements that are not JUCE's key mappings are ignored. */
    void restoreKeyMappings (const juce::XmlElement& mappings);

    void changeListenerCallback (juce::ChangeBroadcaster*) override {}

    /** The command manager's categories. */
    juce::StringArray getMenuBarNames() override;
    /** One item per command of the category named like the menu. */
    juce::PopupMenu getMenuForIndex (int topLevelMenuIndex, const juce::String& menuName) override;
    void menuItemSelected (int, int) override {}

    virtual bool isMaximizable() { return maximizable; }

    //==============================================================================
    VEXOHistory* getHistory() const noexcept { return history.get(); }
    /** Whether the frame keeps an undo history for its views (this frame always does). */
    virtual bool hasHistory() const { return historyKept; }
    juce::CriticalSection& getLock() noexcept { return processingLock; }
    /** Taken before the processing lock by whoever changes the model under it: slow work
        the change sets off waits until the lock is released (see LockSource). */
    virtual std::unique_ptr<LockSource::HeldWork> holdSlowWork() { return nullptr; }

    OnOffParameter& getPower() noexcept { return *power; }
    OnOffParameter& getShowHelp() noexcept { return *showHelp; }
    ContextEditorManager& getContextEditorManager() noexcept { return *contextEditorManager; }
    ContextEditorManagerScene& getContextEditorScene() noexcept { return *contextEditorScene; }

    /** The product, or null before one is attached and while the frame is being deleted. */
    Product* getProduct() const noexcept { return product.get(); }

    /** Takes ownership of the product and deletes the previous one (the product's own
        constructor calls this). */
    void setProduct (Product* newProduct);

    /** Gives the frame's settings their help texts from the text table; the product calls
        it again once it has loaded the table, which the first instance of a process has
        not read before. */
    virtual void readTexts();

    /** True when "power" is off (its value is 0, or not a number). */
    bool isBypassed() const;

    /** Switches "power" off (bypassed) or on without undo and sends a change message;
        nothing when it is in that state already. */
    void setBypassed (bool shouldBeBypassed);

    /** Change message (synchronous), the product's reset, an empty history, change message
        (synchronous). */
    bool resetToDefaults();

    /** The question put before a reset. */
    static constexpr const char* resetQuestion =
        "reset to the default state? after this you can not undo or redo anything! proceed?";
    /** Asks the user (asynchronously) and resets to the defaults once they agree. */
    void askToReset();
    /** Writes the product's element, inside a root named after the product, to a file the
        user chooses (asynchronously), with ".xml" added as PresetFiles::withExtension adds
        it (the preset bar opens such a file, and its menus list it); nothing is written when
        they cancel, nor over another file unless they agree. The chooser starts in the
        folder of the instance's last export (getExportFolder). */
    void exportState();
    /** Where the next export's chooser starts: the folder of the last export chosen while it
        exists; before that, the user's documents folder, or their home folder without one.
        Exports keep a folder of their own: the preset dialogs start where presets live. */
    juce::File getExportFolder() const;

    //==============================================================================
    int getEditorWidth() const noexcept { return editorWidth; }
    int getEditorHeight() const noexcept { return editorHeight; }

    /** Stores the editor size, each side limited to minEditorSize..maxEditorSize. */
    void setEditorSize (int width, int height);

    /** Takes "guiw" and "guih" from a stored state: each a number in the attribute's text,
        limited to minEditorSize..maxEditorSize; a missing or malformed one keeps the
        present size. */
    void restoreEditorSize (const juce::XmlElement& state);

    /** Whether the editor is asked to show the about box. */
    bool isAboutRequested() const noexcept { return aboutRequested; }
    /** Sets or clears the about-box request and sends a change message, also when the
        request does not change (the editor then shows or hides the box). */
    void setAboutRequested (bool shouldShow);

    bool isFullScreen() const noexcept { return fullScreen; }
    /** Toggles the full-screen flag and sends a change message. */
    void toggleFullScreen();

    /** The bus description of a channel-configuration text. */
    static BusesProperties makeBuses (const juce::String& configurations);

    /** The configurations of a text as (inputs, outputs) pairs, in order. */
    static juce::Array<std::pair<int, int>> parseConfigurations (const juce::String& configurations);

private:
    juce::CriticalSection processingLock;
    std::unique_ptr<juce::ApplicationCommandManager> commandManager;
    std::unique_ptr<juce::XmlElement> keyMappingsToRestore;   // for the manager not made yet
    std::unique_ptr<ContextEditorManager> contextEditorManager;
    std::unique_ptr<ContextEditorManagerScene> contextEditorScene;
    std::unique_ptr<VEXOHistory> history;
    std::unique_ptr<OnOffParameter> power;
    std::unique_ptr<OnOffParameter> showHelp;
    std::unique_ptr<Product> product;
    std::unique_ptr<FactoryPrograms> programs;   // of the product's preset list
    juce::File lastExportFolder;   // none before the first export

    int editorWidth = defaultEditorWidth;    // pixels
    int editorHeight = defaultEditorHeight;  // pixels
    bool fullScreen = false;
    bool maximizable = true;
    bool aboutRequested = false;
    bool historyKept = false;

    JUCE_DECLARE_WEAK_REFERENCEABLE (VEXOFrame)
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VEXOFrame)
};
