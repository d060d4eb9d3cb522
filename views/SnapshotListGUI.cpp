#include "views/SnapshotListGUI.h"

#include "model/Identifiers.h"
#include "model/ParameterGesture.h"
#include "model/PresetListBase.h"
#include "model/VEXOHistory.h"
#include "toolkit/TarnyLook.h"

SnapshotListGUI::SnapshotListGUI (PresetListBase* presetList)
    : ContentSizedComponent (row), list (presetList)
{
    if (presetList != nullptr)
        presetList->addChangeListener (this);
    changeListenerCallback (presetList);
}

SnapshotListGUI::~SnapshotListGUI()
{
    if (auto* l = list.get())
        l->removeChangeListener (this);
}

void SnapshotListGUI::changeListenerCallback (juce::ChangeBroadcaster*)
{
    clearItems();

    if (auto* l = list.get())
    {
        const int side = getHeight();
        for (int i = 0; i < l->getNumSnapshots(); ++i)
        {
            const auto number = juce::String (i + 1);
            auto* button = new juce::TextButton (number);
            button->setComponentID (buttonId);
            button->setBounds (0, 0, side, side);
            if (auto* snapshot = l->getSnapshot (i))
                button->setTooltip ("snapshot " + number + ", taken at " + snapshot->getStringAttribute (ids::time));
            button->addMouseListener (this, true);
            addItem (button);
        }
    }

    updateSize();
}

int SnapshotListGUI::widthOfNewestWithin (int room) const
{
    // The newest stands leftmost: the last item first.
    int width = 0;
    for (int i = getNumItems(); --i >= 0;)
    {
        const int next = width + juce::jmax ((int) TarnyLook::unitSize, getItem (i)->getWidth());
        if (next > room)
            break;
        width = next;
    }
    return width;
}

void SnapshotListGUI::resized()
{
    // A button narrower than it is high has the look draw its number on its side. Each
    // button that changes its width has the row follow it (childBoundsChanged).
    const int width = juce::jmax ((int) TarnyLook::unitSize, getHeight());
    for (int i = 0; i < getNumItems(); ++i)
        if (auto* button = getItem (i); button->getWidth() != width)
            button->setSize (width, getHeight());
    ContentSizedComponent::resized();
}

int SnapshotListGUI::indexOfButtonAt (juce::Component* component) const
{
    for (auto* c = component; c != nullptr && c != this; c = c->getParentComponent())
        if (const int index = indexOfItem (c); index >= 0)
            return index;
    return -1;
}

void SnapshotListGUI::mouseUp (const juce::MouseEvent& e)
{
    auto* l = list.get();
    const int index = indexOfButtonAt (e.originalComponent);
    if (l == nullptr || index < 0)
        return;

    // Only a click acts, as on any button: a press dragged off its row and released
    // elsewhere is the user changing their mind (and a deletion has no undo).
    auto* row = getItem (index);
    if (! row->getLocalBounds().contains (e.getEventRelativeTo (row).getPosition()))
        return;

    if (e.mods.isAltDown())
    {
        l->removeSnapshot (index);
        return;
    }

    // One edit: the transaction, and a held gesture for every parameter the load changes.
    ParameterGesture edit (VEXOHistory::findHistory (this), "load snapshot");
    edit.run ([&] { l->loadSnapshot (index, edit.getHistory()); });
}
