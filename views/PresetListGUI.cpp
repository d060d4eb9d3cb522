/*
 * Lays out and drives one preset list's bar: button clicks go through buttonClicked to the list, a
 * snapshot list sits beside the name, and drags and drops go through the drag-and-drop target. The
 * list and the undo history are held weakly and followed by change messages, each of which
 * refreshes the buttons and lays the row out again. Every load runs through loadAsOneEdit so it
 * becomes one named transaction. The file chooser and the snapshot menu answer asynchronously,
 * their callbacks guarded by a SafePointer so a bar deleted meanwhile is skipped.
 */
#include "views/PresetListGUI.h"

#include "model/AsyncFileChooser.h"
#include "model/AsyncMenu.h"
#include "model/Identifiers.h"
#include "model/ParameterGesture.h"
#include "model/PresetListBase.h"
#include "model/TarnwellTreeItemDragAndDropComponent.h"
#include "model/Translate.h"
#include "model/VEXOHistory.h"
#include "toolkit/SVGIcon.h"
#include "toolkit/TarnyLook.h"
#include "views/SnapshotListGUI.h"

namespace
{
    juce::String tooltip (const juce::String& key)
    {
        return Translate::getInstance()->getText ("PresetList", key);
    }

    // True when the press started on the component or any child of it, because the mouse listeners
    // below are added with children included and so report events from the button's inner parts
    // too.
    bool beganOn (const juce::MouseEvent& e, const juce::Component& component)
    {
        return e.originalComponent == &component || component.isParentOf (e.originalComponent);
    }

    /** Runs a load as one edit: the named transaction in the history above the bar (when
        there is one), and a held gesture for every parameter the load changes. */
    template <typename Fn>
    void loadAsOneEdit (juce::Component& bar, const char* transactionName, Fn&& load)
    {
        // The gesture is built first so the load runs inside it; the load gets the history through
        // edit.getHistory(), and every caller handles a null one.
        ParameterGesture edit (VEXOHistory::findHistory (&bar), transactionName);
        edit.run ([&] { load (edit.getHistory()); });
    }
}

PresetListGUI::PresetListGUI (PresetListBase* presetList)
    : TarnwellDragAndDropTarget (this),
      nameButton (presetList != nullptr ? presetList->getDisplayName() : juce::String()),
      list (presetList)
{
    setComponentID ("PresetListGUI");
    // A null list still gets a bar: the name is empty and changeListenerCallback returns at once.
    if (presetList != nullptr)
        presetList->addChangeListener (this);

    snapshotList = std::make_unique<SnapshotListGUI> (presetList);
    addAndMakeVisible (*snapshotList);
    // Following the snapshot list lets a change of its size lay the row out again through
    // componentMovedOrResized.
    snapshotList->addComponentListener (this);

    // Each entry pairs a button with its component ID and the key of its translated tooltip.
    for (auto [button, id, key] : { std::tuple<juce::Button*, const char*, const char*> { &nextButton, "PresetNext", "next" },
                                    { &previousButton, "PresetPrev", "prev" },
                                    { &loadButton, "PresetLoad", "load" },
                                    { &saveButton, "PresetSave", "save" },
                                    { &nameButton, "PresetBrowser", "choose" } })
    {
        addAndMakeVisible (button);
        button->setTooltip (tooltip (key));
        button->setComponentID (id);
    }

    for (auto* button : std::initializer_list<juce::Button*> { &loadButton, &saveButton, &nextButton, &previousButton, &nameButton })
        button->addListener (this);
    // The snapshot button has no Button listener: its clicks reach this bar's mouseUp through this
    // mouse listener, and drags on either button reach mouseDrag.
    nameButton.addMouseListener (this, true);
    snapshotButton.addMouseListener (this, true);

    snapshotButton.setComponentID ("SnapShotButton");
    snapshotButton.setTooltip (tooltip ("snapshot"));
    addAndMakeVisible (snapshotButton);

    // Called directly so the buttons and the name match the list before any change message
    // arrives.
    changeListenerCallback (presetList);
}

PresetListGUI::~PresetListGUI()
{
    // Listeners are removed only from a history and a list that still exist; the weak references
    // are null for ones already gone.
    if (auto* h = history.get())
        h->removeChangeListener (this);
    if (auto* l = list.get())
        l->removeChangeListener (this);
    snapshotList->removeComponentListener (this);
}

//==============================================================================
void PresetListGUI::changeListenerCallback (juce::ChangeBroadcaster*)
{
    auto* l = list.get();
    if (l == nullptr)
        return;

    nextButton.setActive (l->hasNextPreset());
    previousButton.setActive (l->hasPreviousPreset());
    nameButton.setButtonText (l->getDisplayName());
    // Full opacity only while the current preset is unmodified; any edit dims the name to half.
    nameButton.setAlpha (l->isPresetUnmodified() ? 1.0f : 0.5f);

    // Save and snapshot make sense only with a preset source, and their visibility changes the
    // layout, hence the resized call.
    const bool hasSource = l->getPresetSource() != nullptr;
    saveButton.setVisible (hasSource);
    snapshotButton.setVisible (hasSource);
    resized();
}

void PresetListGUI::resized()
{
    const int w = getWidth(), h = getHeight();
    const bool withSave = saveButton.isVisible();

    // A child that does not fit whole gets no room: nothing sticks out of the bar.
    int x = 0;
    auto place = [&x, w, h] (juce::Component& c, int width)
    {
        // A child that does not fit gets width 0 and x does not advance, so every later child
        // keeps its place.
        c.setBounds (x, 0, x + width <= w ? width : 0, h);
        x += c.getWidth();
    };

    // Every button keeps its place as snapshots come and go (a click aimed at one must not
    // land on another): load and previous at the left, next, save and the snapshot button
    // at the right. The snapshots stand at the right end of the name's room, the newest
    // that fit whole; the name takes the rest.
    place (loadButton, h);
    place (previousButton, h);
    // One bar height is reserved for each right-hand button: next, plus save and snapshot when
    // shown. With w 300, h 20 and save shown: load and previous take 0–40, room is 300 − 40 − 60 =
    // 200, and if the snapshots take 50 the name gets 150, the snapshots 190–240, next 240, save
    // 260 and snapshot 280.
    const int room = juce::jmax (0, w - x - (withSave ? 3 : 1) * h);
    const int snapshots = withSave && w >= minWidthForSnapshots ? snapshotList->widthOfNewestWithin (room) : 0;
    place (nameButton, room - snapshots);
    place (*snapshotList, snapshots);
    place (nextButton, h);
    if (withSave)
    {
        place (saveButton, h);
        place (snapshotButton, h);
    }
}

void PresetListGUI::componentMovedOrResized (juce::Component& component, bool, bool wasResized)
{
    // Only a resize of the snapshot list matters; moves and other components are ignored.
    if (wasResized && &component == snapshotList.get())
        resized();
}

void PresetListGUI::parentHierarchyChanged()
{
    // The history is looked up once; after that only a history that has gone null lets a later
    // hierarchy change look for one again.
    if (history != nullptr)
        return;

    history = VEXOHistory::findHistory (this);
    if (auto* h = history.get())
        h->addChangeListener (this);
}

void PresetListGUI::paint (juce::Graphics& g)
{
    TarnyLook::fillRoundedBox (g, 0.0f, 0.0f, (float) getWidth(), (float) getHeight(), -1.0f);
}

void PresetListGUI::paintOverChildren (juce::Graphics& g)
{
    paintDropZones (g);
}

//==============================================================================
void PresetListGUI::buttonClicked (juce::Button* button)
{
    // With the list gone every click does nothing.
    auto* l = list.get();
    if (l == nullptr)
        return;

    if (button == &loadButton)
        chooseFileToLoad();
    else if (button == &saveButton)
        l->savePresetDialog();
    else if (button == &previousButton)
        stepTo (false);
    else if (button == &nextButton)
        stepTo (true);
    else if (button == &nameButton)
        l->choosePresetFromMenu (VEXOHistory::findHistory (this));
}

void PresetListGUI::chooseFileToLoad()
{
    auto* l = list.get();
    if (l == nullptr)
        return;

    const juce::Component::SafePointer<PresetListGUI> bar (this);
    // The chooser answers later, when the bar may be deleted; a default File loads nothing.
    AsyncFileChooser::chooseFileToOpen ("open preset", AsyncFileChooser::folderToStartIn (l->getUserFolder()), {}, [bar] (const juce::File& chosen)
    {
        if (bar != nullptr && chosen != juce::File())
            bar->loadFile (chosen);
    });
}

void PresetListGUI::loadFile (const juce::File& file)
{
    auto* l = list.get();
    // Every file is offered; one that holds no preset of this list changes nothing, and
    // the user is told so.
    if (l == nullptr || l->readPresetFile (file, "open preset") == nullptr)
        return;

    // The change is built outside the edit; when the history performs it, the history takes
    // ownership, otherwise it is performed here and deleted as loadFile returns.
    auto change = std::make_unique<PresetListBase::UndoablePresetChange> (l, file);
    loadAsOneEdit (*this, "change preset", [&] (VEXOHistory* h)
    {
        // A list that is not undoable applies the change directly, so nothing lands in the
        // history.
        if (h != nullptr && l->isUndoable())
            h->perform (change.release());
        else
            change->perform();
    });
}

void PresetListGUI::stepTo (bool next)
{
    auto* l = list.get();
    if (l == nullptr)
        return;

    loadAsOneEdit (*this, "change preset", [&] (VEXOHistory* h)
    {
        // With a history the list steps and records in it itself; without one the step is resolved
        // to a file and a temporary change is performed, recording nothing, and a default File (no
        // neighbour) changes nothing.
        if (h != nullptr)
        {
            if (next)
                l->loadNextPreset (h);
            else
                l->loadPreviousPreset (h);
            return;
        }

        const auto file = next ? l->getNextPresetFile() : l->getPreviousPresetFile();
        if (file != juce::File())
            PresetListBase::UndoablePresetChange (l, file).perform();
    });
}

//==============================================================================
void PresetListGUI::mouseUp (const juce::MouseEvent& e)
{
    // A drag of the preset list that began on the snapshot button takes no snapshot.
    auto* l = list.get();
    // Only a click that began on the snapshot button and did not move at all counts; any other
    // mouse-up on the bar is ignored.
    if (l == nullptr || ! beganOn (e, snapshotButton) || e.getDistanceFromDragStart() != 0)
        return;

    // Right- or ctrl-click opens the menu, and alt held with it turns every item into a delete.
    if (e.mods.isRightButtonDown() || e.mods.isCtrlDown())
        showSnapshotMenu (*l, e.mods.isAltDown());
    else
        l->takeSnapshot();
}

void PresetListGUI::showSnapshotMenu (PresetListBase& l, bool deleteMode)
{
    // A snapshot carries its time stamp, a preset file its name and version: none of them
    // is part of the state that the tick compares.
    auto sameState = [] (const Preset& snapshot, const Preset& current)
    {
        // Copies, so the list's own presets keep their attributes.
        Preset a (snapshot), b (current);
        for (auto* preset : { &a, &b })
            for (auto* attribute : { ids::time, ids::presetName, ids::version })
                preset->removeAttribute (attribute);
        return a.equals (b);
    };

    juce::PopupMenu menu;
    const auto* current = l.getCurrentPreset();
    // Item IDs run from 1 to the count and stand for snapshot index ID − 1, the highest index
    // listed first: with 3 snapshots the items read 3, 2, 1 and item 3 is snapshot 2.
    for (int i = l.getNumSnapshots(); i >= 1; --i)
    {
        const auto* snapshot = l.getSnapshot (i - 1);
        // Every snapshot equal to the current state is ticked, so more than one tick can show.
        const bool ticked = current != nullptr && sameState (*snapshot, *current);
        menu.addItem (i, juce::String (i) + ". " + snapshot->getStringAttribute (ids::time), true, ticked,
                      SVGIcon::createIconDrawable (deleteMode ? "delete" : "snapshot", false));
    }
    menu.addSeparator();
    // The clear item's ID stays apart from the snapshot IDs as long as there are fewer than that
    // many snapshots.
    menu.addItem (clearItemId, "clear", true, false);

    const juce::Component::SafePointer<PresetListGUI> bar (this);
    AsyncMenu::showAtMouse (menu, [bar, deleteMode] (int result)
    {
        if (bar != nullptr)
            bar->snapshotMenuChosen (result, deleteMode);
    });
}

void PresetListGUI::snapshotMenuChosen (int result, bool deleteMode)
{
    auto* l = list.get();
    // A PopupMenu result of 0 means the menu was dismissed with nothing chosen.
    if (l == nullptr || result == 0)
        return;

    // Clear is tested first so its ID is never read as a snapshot index.
    if (result == clearItemId)
        l->clearSnapshots();
    else if (deleteMode)
        l->removeSnapshot (result - 1);
    else
    {
        // Only loading a snapshot is recorded; deleting and clearing go straight to the list.
        loadAsOneEdit (*this, "load snapshot", [&] (VEXOHistory* h) { l->loadSnapshot (result - 1, h); });
    }
}

void PresetListGUI::mouseDrag (const juce::MouseEvent& e)
{
    // Because of the mouse listeners added with children, a drag from the name or the snapshot
    // button also drags the list.
    if (auto* l = list.get())
        TarnwellTreeItemDragAndDropComponent::dragFrom (*this, *l, e);
}

//==============================================================================
juce::File PresetListGUI::findDroppedPreset (TarnwellTreeItemDragAndDropComponent* holder) const
{
    auto* l = list.get();
    if (l == nullptr || holder == nullptr)
        return {};

    // A dragged preset item of the list's type that is a preset file wins over any file names the
    // holder carries.
    if (const auto item = holder->getItemFile (l->getType()); l->isPresetFile (item))
        return item;

    // Files from outside arrive the last dropped first.
    const auto files = holder->getFileNames();
    for (int i = files.size(); --i >= 0;)
        if (juce::File::isAbsolutePath (files[i]) && l->isPresetFile (juce::File (files[i])))
            return juce::File (files[i]);
    return {};
}

bool PresetListGUI::isInterestedInVirtualDrag (TarnwellTreeItemDragAndDropComponent* holder)
{
    // Interest uses the same search as the drop, so every drag the bar accepts is one the drop can
    // load.
    return findDroppedPreset (holder) != juce::File();
}

bool PresetListGUI::isInterestedInFileDrag (const juce::StringArray& files)
{
    auto* l = list.get();
    if (l == nullptr)
        return false;
    for (const auto& path : files)
        if (juce::File::isAbsolutePath (path) && l->isPresetFile (juce::File (path)))
            return true;
    return false;
}

void PresetListGUI::virtualItemDropped (int, int, TarnwellTreeItemDragAndDropComponent* holder)
{
    auto* l = list.get();
    const auto file = findDroppedPreset (holder);
    if (l == nullptr || file == juce::File())
        return;

    // Recorded as "load preset"; the preset is built from the file and applied with the preset
    // kind.
    loadAsOneEdit (*this, "load preset", [&] (VEXOHistory* h)
    {
        l->applyPreset (l->createPresetFromFile (file), h, XmlAble::preset);
    });
}
