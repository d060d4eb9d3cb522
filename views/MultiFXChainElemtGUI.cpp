/*
 * Builds the list row of one effect element on top of the audio-item row: it adds the two move
 * buttons, a connections view under the name, and a listener that passes presses on the name to
 * the element. The element is held by weak reference, so each use first checks that it still
 * exists. The row's height follows the connections view through a component listener, and each
 * change message of the element fits the height again before the base row updates. Menu ids pass
 * through the base row shifted by firstMenuId.
 */
#include "views/MultiFXChainElemtGUI.h"

#include "dsp/MultiFXChainElement.h"
#include "toolkit/TarnyLook.h"

MultiFXChainElemtGUI::MultiFXChainElemtGUI (MultiFXChainElement* e)
    : AudioItemComp (e), element (e)
{
    addAndMakeVisible (bottomButton);
    addAndMakeVisible (topButton);

    // The icon comes from the element, so a row without one keeps the mute button's default icon.
    if (e != nullptr)
    {
        muteButton.setIcon (e->getIconName());
    }

    // A press on the name makes the element the current context editor; the row hears the
    // label's events already, as every item row does.
    nameLabel.addMouseListener (&nameClicks, false);

    // Moving within a chain needs a chain; an element of this product belongs to none.
    const bool inChain = e != nullptr && e->getParentChain() != nullptr;
    topButton.setActive (inChain);
    bottomButton.setActive (inChain);

    // The connections view is made even for a null element, so resized, fitHeight and the
    // destructor may dereference it without a check.
    connections = std::make_unique<ContextModulationConnectionsListGUI> (e);
    addAndMakeVisible (*connections);
    // Listening to the view's size is how the row grows and shrinks with its connections (see
    // componentMovedOrResized).
    connections->addComponentListener (this);

    bottomButton.addListener (this);
    topButton.addListener (this);

    if (e != nullptr)
        e->addChangeListener (this);
    // Runs once now, even without an element, so the first height and state are set before any
    // change message arrives.
    changeListenerCallback (e);
}

MultiFXChainElemtGUI::~MultiFXChainElemtGUI()
{
    if (auto* e = element.get())
        e->removeChangeListener (this);
    // Listeners are removed before the connections view is reset, so no resize callback can reach
    // a half-destroyed row.
    nameLabel.removeMouseListener (&nameClicks);
    connections->removeComponentListener (this);
    connections.reset();
    topButton.removeListener (this);
    bottomButton.removeListener (this);
}

MultiFXChainElement* MultiFXChainElemtGUI::getElement() const
{
    return element.get();
}

void MultiFXChainElemtGUI::NameClicks::mouseDown (const juce::MouseEvent& event)
{
    // The weak reference makes a click after the element is gone do nothing; the cast picks the
    // element's context-editor base for the event.
    if (auto* e = row.element.get())
        static_cast<ContextEditorSource*> (e)->mouseDown (event);
}

void MultiFXChainElemtGUI::NameClicks::mouseUp (const juce::MouseEvent& event)
{
    if (auto* e = row.element.get())
        static_cast<ContextEditorSource*> (e)->mouseUp (event);
}

//==============================================================================
void MultiFXChainElemtGUI::resized()
{
    const int w = getWidth(), h = getHeight();
    const int u = TarnyLook::unitSize;

    // The drop zones split the row in halves; with an odd height, say 29, the lower half gets 15
    // rows and the upper 14.
    dropBefore.area = { 0, 0, w, h / 2 };
    dropAfter.area = { 0, h / 2, w, h - h / 2 };
    muteButton.setBounds (0, 0, u, u);

    const int x = w - 2 * u;
    topButton.setBounds (x, 0, u, u / 2);
    // The top button takes the upper half unit and the bottom button the rest, so with an odd unit
    // the bottom one is a pixel taller.
    bottomButton.setBounds (x, topButton.getHeight(), u, u - topButton.getHeight());
    deleteButton.setBounds (x + bottomButton.getWidth(), 0, u, u);
    nameLabel.setBounds (u, 0, w - 3 * u, u);
    // The connections start under the delete button, one unit down, and keep their own height;
    // only their position and width are set here.
    connections->setBounds (u, deleteButton.getBottom(), w - 3 * u, connections->getHeight());
}

void MultiFXChainElemtGUI::fitHeight()
{
    const int height = connections->getHeight() + TarnyLook::unitSize;
    // setSize calls resized only when the size changes, so the else branch lays out by hand when
    // the height is already right.
    if (getHeight() != height)
        setSize (getWidth(), height);
    else
        resized();
}

void MultiFXChainElemtGUI::componentMovedOrResized (juce::Component& component, bool, bool)
{
    if (&component == connections.get())
        fitHeight();
}

void MultiFXChainElemtGUI::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    // A selected element is made the active context editor again from this row on every change
    // message.
    if (auto* e = element.get(); e != nullptr && e->isSelected())
        e->activateFrom (this);
    muteButton.setEnabled (true);
    fitHeight();
    AudioItemComp::changeListenerCallback (source);
}

//==============================================================================
void MultiFXChainElemtGUI::paint (juce::Graphics& g)
{
    g.fillAll (TarnyLook::accentColour.withAlpha (0.5f));
    AudioItemComp::paint (g);
    g.setColour (TarnyLook::accentColour);
    g.drawRoundedRectangle (getLocalBounds().toFloat(), TarnyLook::getCornerSize(), 1.0f);
}

void MultiFXChainElemtGUI::paintOverChildren (juce::Graphics& g)
{
    AudioItemComp::paintOverChildren (g);
}

void MultiFXChainElemtGUI::mouseUp (const juce::MouseEvent& e)
{
    AudioItemCompLight::mouseUp (e);
    // Only a right click without movement opens the menu; a drag that starts and ends with the
    // popup button does not.
    if (e.getDistanceFromDragStart() == 0 && e.mods.isPopupMenu())
        showContextMenu();
}

//==============================================================================
void MultiFXChainElemtGUI::addMenuItems (juce::PopupMenu& menu, int)
{
    // The id passed in is ignored: the base items always start at firstMenuId, matching the offset
    // removed in handleMenuResult.
    AudioItemComp::addMenuItems (menu, firstMenuId);
}

void MultiFXChainElemtGUI::handleMenuResult (int id)
{
    // For example, 1003 reaches the base row as 3; 1000 and anything lower are dropped.
    if (id > firstMenuId)
        AudioItemComp::handleMenuResult (id - firstMenuId);
}

void MultiFXChainElemtGUI::buttonClicked (juce::Button* button)
{
    if (button == &topButton || button == &bottomButton)
        return;   // inactive without a chain to move in
    AudioItemComp::buttonClicked (button);
}

void MultiFXChainElemtGUI::virtualItemDropped (int x, int y, TarnwellTreeItemDragAndDropComponent* holder)
{
    // Drops the base row would refuse are ignored here rather than handed on.
    if (AudioItemComp::isInterestedInVirtualDrag (holder))
        AudioItemComp::virtualItemDropped (x, y, holder);
}
