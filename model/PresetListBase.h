#pragma once

#include "model/Preset.h"
#include "model/PresetSource.h"
#include "model/TaggedItemHandler.h"
#include "model/TaggedItemSource.h"
#include "model/XmlAble.h"

#include <juce_data_structures/juce_data_structures.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>
#include <vector>

class VEXOHistory;

/** The presets of one preset source: preset files in a factory folder and a user folder,
    a two-part menu of them, the current preset and the last preset file, next/previous,
    writing the present state to a file, and snapshots kept with the plug-in state.

    Chosen presets go to the listeners, from the last added to the first; with an undo
    history the change of the current preset is an undo step and the listeners record
    their own steps in the same transaction. A preset whose root does not name this list's
    type is not applied. The list saves itself inside the plug-in state as
    <presetlistbase type="(list type)" id=".." lastfile=".."> state preset, <snapshots/>,
    the last file named by its place in the data folders ("common/e-tork/presets/init.xml").
    Message thread only. */
class PresetListBase : public XmlAble,
                       public juce::ChangeListener,
                       public TaggedItemSource,
                       public TaggedItemHandler,
                       public DraggableObject
{
public:
    XMLABLE_CLASS ("PresetListBase")

    /** Sub-folder levels the menu descends into below each preset folder. */
    static constexpr int maxMenuDepth = 8;

    /** `type` names the presets this list takes; the folders are
        (data folder)/firstFolderPart/secondFolderPart. */
    PresetListBase (const juce::String& type, const juce::String& firstFolderPart, const juce::String& secondFolderPart);
    ~PresetListBase() override;

    // ---- set-up ----
    void setPresetSource (PresetSource* source) { presetSource = source; }
    /** Appended unless present already. */
    void addListener (PresetListListener* listener);
    /** Removes every occurrence. */
    void removeListener (PresetListListener* listener);
    /** The source set, else the first listener when it is a source, else null. */
    PresetSource* getPresetSource() const;

    // ---- queries ----
    juce::String getType() const { return type; }
    const Preset* getCurrentPreset() const { return currentPreset.get(); }
    bool isUndoable() const { return undoable; }
    /** The machine's factory folder, or the presets shipped with the plug-in while that
        folder holds nothing. */
    juce::File getFactoryFolder() const;
    juce::File getUserFolder() const;
    /** The file loaded or written last; before any, the factory folder's "init.xml". */
    juce::File getLastFile();
    /** The current preset's text as its menu item shows it (getMenuText), else
        "(select <type> preset)". */
    juce::String getDisplayName() const;
    /** Whether the present state equals the last file (names, ids and versions aside);
        the answer is kept until a change message from a watched broadcaster arrives (the
        owner has the list watch what its presets hold) or the last file changes. True
        without a last file or a source. */
    bool isPresetUnmodified();
    /** True when the file's root has this list's type as "type" or tag, ignoring case. */
    bool isPresetFile (const juce::File& file) const;
    /** The preset the whole file holds for this list (a state the editor exported
        included), read once for the caller to apply. When it holds none, the user is told
        so under `title` (OkCancelBox::tell, asynchronously) and null is returned: whoever
        asks then changes nothing. */
    std::unique_ptr<Preset> readPresetFile (const juce::File& file, const juce::String& title);
    /** The text a preset file's menu item shows: the root's "presetName", else its "name",
        else the file's name without its extension (an exported state carries neither). */
    static juce::String getMenuText (const juce::XmlElement& root, const juce::File& file);
    /** True when the element's "type" or tag names this list's type, ignoring case. */
    bool isPresetOfThisType (const juce::XmlElement& element) const;

    // ---- the menu ----
    /** Fills the menu: "factory" above "user", user files numbered first. Returns the ids
        used, firstId up to firstId + number of files + 1 (exclusive). */
    juce::SparseSet<int> buildPresetMenu (juce::PopupMenu& menu, juce::StringArray& files, int firstId);
    /** Shows the menu asynchronously at the mouse; the choice goes to presetChosenFromMenu. */
    void choosePresetFromMenu (VEXOHistory* history);
    /** Handles a result of a menu built with first id 1 over `files`: 0 does nothing; any
        other result applies that file, inside the transaction "change preset" when a
        history is given. Returns the applied element, or null. */
    const juce::XmlElement* presetChosenFromMenu (int result, const juce::StringArray& files, VEXOHistory* history);

    // ---- applying ----
    /** Makes the preset current and hands it to the listeners; returns the element they
        got, or null when it was not applied (another type, or an exception). */
    const juce::XmlElement* applyPreset (std::unique_ptr<Preset> preset, VEXOHistory* history, int mode);

    /** The preset files in menu order: user folder first, then factory folder. */
    juce::StringArray getPresetFiles();
    /** The files of the menu's "factory" part in its order (its sub-menus' files where they
        stand), each with the text of its item. */
    void listFactoryPresets (juce::StringArray& files, juce::StringArray& names);
    juce::File getNextPresetFile();
    juce::File getPreviousPresetFile();
    bool hasNextPreset();
    bool hasPreviousPreset();
    /** Applies the next (previous) file, if any; opens no transaction. */
    void loadNextPreset (VEXOHistory* history);
    void loadPreviousPreset (VEXOHistory* history);

    /** Back to no current preset and no last file, as in a new instance (the unmodified test
        then compares with "init.xml" again); snapshots stay. Broadcasts a change. */
    void forgetCurrentPreset();

    // ---- writing ----
    /** Asks for a file in the user folder (asynchronously) and writes the preset there; the
        callback gets the preset written, or null when there is none. */
    void savePresetDialog (std::function<void (const Preset*)> onDone = {});
    /** Writes the present state through a temporary file to the file, with ".xml" added
        unless its name ends in it (PresetFiles::withExtension), and names the preset after
        that file without its ".xml". On success it becomes the current preset and the last
        file; on failure nothing changes and null is returned. */
    const Preset* writePreset (const juce::File& file);

    // ---- snapshots ----
    /** Appends a preset of the present state stamped with the local time of day. Needs a
        source set with setPresetSource. */
    void takeSnapshot();
    /** Hands snapshot `index` to the listeners; the current preset stays. */
    void loadSnapshot (int index, VEXOHistory* history);
    int getNumSnapshots() const { return (int) snapshots.size(); }
    const Preset* getSnapshot (int index) const;
    /** Deletes snapshot `index` and broadcasts a change; no undo step. Nothing for an
        index out of range. */
    void removeSnapshot (int index);
    /** Deletes every snapshot, the last first, and broadcasts a change; no undo step. */
    void clearSnapshots();

    // ---- persistence ----
    void readXml (const juce::XmlElement& element, int mode, VEXOHistory* history) override { readPresetList (element, mode, history); }
    void writeXml (juce::XmlElement& element, int mode) override { writePresetList (element, mode); }
    void readPresetList (const juce::XmlElement& element, int mode, VEXOHistory* history);
    void writePresetList (juce::XmlElement& element, int mode);

    // ---- tagged items, icon, change messages ----
    bool canHandle (TaggedItemBase* item) override;
    void handleTaggedItem (TaggedItemBase*) override {}
    juce::String getIconName() const override { return "save"; }
    /** Writes a preset through the save dialog and describes it; null unless the dialog
        answered at once with a file that was written. */
    std::unique_ptr<TaggedItemBase> createTaggedItem() override;
    /** Forgets the unmodified answer and passes the change on. */
    void changeListenerCallback (juce::ChangeBroadcaster* source) override;

    /** The preset a file holds, as unwrapExportedState reads it. */
    virtual std::unique_ptr<Preset> createPresetFromFile (const juce::File& file) = 0;
    virtual std::unique_ptr<Preset> createPresetFromXml (const juce::XmlElement* element) = 0;

    class PresetChange;
    class UndoablePresetChange;

protected:
    /** A file read whole as `read`, as a preset of this list. A state the editor exported
        (a root tagged with this list's type, with no "type" of its own, around the element
        the preset source saves itself as: XmlAble::save) becomes a preset of that element,
        named after the file and applied as any preset is; anything else stays as read. */
    std::unique_ptr<Preset> unwrapExportedState (std::unique_ptr<Preset> read);

private:
    void addFolderToMenu (juce::PopupMenu* menu, juce::StringArray& files, const juce::File& folder,
                          int firstId, int depth, juce::StringArray* texts = nullptr);
    void setCurrentPreset (std::unique_ptr<Preset> preset);
    void setLastFile (const juce::File& file);
    /** A "lastfile" from a stored element, a full path or a name below a data folder
        (portableNameOf): kept only when it is a regular file inside one of the two preset
        folders. */
    juce::File acceptedLastFile (const juce::String& name) const;
    int indexOfLastFile();

    std::vector<std::unique_ptr<Preset>> snapshots; // oldest first
    juce::String type;
    juce::String firstFolderPart, secondFolderPart;
    int unmodifiedCache = -1; // -1 unknown, 0 modified, 1 unmodified
    // The last file as last read, so that asking again after every edit reads no file.
    std::unique_ptr<Preset> storedPreset;
    juce::File storedFile;
    juce::Time storedFileTime;
    bool undoable = true;
    juce::File lastFile;
    std::unique_ptr<Preset> currentPreset;
    PresetSource* presetSource = nullptr;
    juce::Array<PresetListListener*> listeners;

    JUCE_DECLARE_WEAK_REFERENCEABLE (PresetListBase)
    JUCE_DECLARE_NON_COPYABLE (PresetListBase)
};

/** Changes the list's current preset: perform sets a copy of the new preset, undo a copy
    of the old one (none when there was none). The listeners' own steps in the same
    transaction restore their state. */
class PresetListBase::PresetChange : public juce::UndoableAction
{
public:
    PresetChange (PresetListBase& list, std::unique_ptr<Preset> oldPreset, std::unique_ptr<Preset> newPreset);

    bool perform() override;
    bool undo() override;
    int getSizeInUnits() override { return 10; }

private:
    bool install (const Preset* preset);

    juce::WeakReference<PresetListBase> list;
    std::unique_ptr<Preset> oldPreset, newPreset;
};

/** Applies a preset file without undo steps of its own; undo re-reads the list's element
    saved at construction (state, last file and snapshots). */
class PresetListBase::UndoablePresetChange : public juce::UndoableAction
{
public:
    UndoablePresetChange (PresetListBase* list, const juce::File& file);

    bool perform() override;
    bool undo() override;
    int getSizeInUnits() override { return 10; }

private:
    juce::WeakReference<PresetListBase> list;
    juce::File file;
    std::unique_ptr<juce::XmlElement> saved;
};
