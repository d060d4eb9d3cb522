#pragma once

#include "toolkit/IconButton.h"
#include "toolkit/TarnwellDragAndDropTarget.h"

#include <memory>

class PresetListBase;
class SnapshotListGUI;
class VEXOHistory;

/** The preset bar of one preset list, in one row of the bar's height: load a file, the
    previous preset, the current preset's name (a click opens the preset menu) with the
    snapshots at its right end, the next preset, and, when the list has a preset source,
    save and the snapshot button (click: take one; right- or ctrl-click: the snapshot menu,
    with alt to delete). The buttons keep their places as snapshots come and go; the name
    gives the snapshots their room, as many of the newest as fit.

    Every load it starts is one named transaction in the undo history above it: "change
    preset" for the chooser, previous, next and the menu, "load preset" for a drop, "load
    snapshot" for a snapshot. Saving and taking, deleting or clearing snapshots record
    nothing. A chosen file that holds no preset of its list (a state the editor exported
    holds one) changes nothing and records nothing, and the user is told so.

    Dragging the bar (or its name or snapshot button) drags its preset list. It takes drops
    of presets of its list's type, a dragged preset item or a preset file from outside;
    anything that does not read as such a preset is refused and changes nothing.

    It follows the list's and the history's change messages and holds both weakly. The
    owner sets its bounds. Message thread only. */
class PresetListGUI : public juce::Component,
                      public juce::Button::Listener,
                      public juce::ChangeListener,
                      public TarnwellDragAndDropTarget
{
public:
    explicit PresetListGUI (PresetListBase* list);
    ~PresetListGUI() override;

    /** Below this width the snapshots get no room. */
    static constexpr int minWidthForSnapshots = 221;
    /** The snapshot menu's item that deletes every snapshot. */
    static constexpr int clearItemId = 10000;

    SnapshotListGUI* getSnapshotList() const noexcept { return snapshotList.get(); }
    /** The list the bar shows, or null once it is gone. */
    PresetListBase* getPresetList() const { return list.get(); }

    /** The file a drop would load: the dragged preset item of the list's type, else the
        first dropped file; only when it reads as a preset of that type, else none. */
    juce::File findDroppedPreset (TarnwellTreeItemDragAndDropComponent* holder) const;

    //==============================================================================
    void mouseDrag (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;
    void parentHierarchyChanged() override;
    void paint (juce::Graphics& g) override;
    void paintOverChildren (juce::Graphics& g) override;
    void resized() override;
    void buttonClicked (juce::Button* button) override;
    /** Refreshes the buttons and the name from the list. */
    void changeListenerCallback (juce::ChangeBroadcaster*) override;

    void virtualItemDropped (int x, int y, TarnwellTreeItemDragAndDropComponent* holder) override;
    bool isInterestedInVirtualDrag (TarnwellTreeItemDragAndDropComponent* holder) override;
    /** Only files among which one reads as a preset of the list's type. */
    bool isInterestedInFileDrag (const juce::StringArray& files) override;
    void componentMovedOrResized (juce::Component& component, bool wasMoved, bool wasResized) override;

private:
    void chooseFileToLoad();
    void loadFile (const juce::File& file);
    void stepTo (bool next);
    void showSnapshotMenu (PresetListBase& list, bool deleteMode);
    void snapshotMenuChosen (int result, bool deleteMode);

    std::unique_ptr<SnapshotListGUI> snapshotList;
    IconButton snapshotButton { "snapshot" };
    IconButton loadButton { "load" };
    IconButton saveButton { "save" };
    IconButton nextButton { "right" };
    IconButton previousButton { "left" };
    juce::TextButton nameButton;
    juce::WeakReference<PresetListBase> list;
    juce::WeakReference<VEXOHistory> history;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PresetListGUI)
};
