/*
 * Implements the overlay panel's provider link and a window's slot provider with its modal
 * backdrop. The provider listens to its owner and to every registered slot component. On each move
 * or resize it keeps the backdrop over the owner, or over the slot the store names for the
 * overlay, and asks the store to attach its listener while an owner key is set. Overlays and
 * panels stay owned by the store: showOverlay and placeInSlot only reparent them, and the
 * destructor detaches the overlay so a later window can take it. When the overlay is deleted, the
 * backdrop makes the store forget it and hides.
 */
#include "frame/LayoutSlotProvider.h"

#include "frame/LayoutStore.h"
#include "frame/OverLayComponent.h"

//==============================================================================
LayoutSlotProvider* OverLayComponent::getProvider() const
{
    return provider.get();
}

void OverLayComponent::setProvider (LayoutSlotProvider* newProvider)
{
    provider = newProvider;
}

//==============================================================================
LayoutSlotProvider::ModalBackdrop::ModalBackdrop (LayoutSlotProvider& p)
    : provider (p)
{
    // Nothing under the backdrop may be clicked while it shows.
    setInterceptsMouseClicks (true, true);
}

LayoutSlotProvider::ModalBackdrop::~ModalBackdrop()
{
    if (auto* store = provider.getStore())
        if (auto* overlay = store->getOverlay())
            overlay->removeComponentListener (this);
}

void LayoutSlotProvider::ModalBackdrop::paint (juce::Graphics& g)
{
    // The fill is opaque; the dimming comes from the alpha set in showOverlay.
    g.fillAll (juce::Colour (0xff101214));
}

void LayoutSlotProvider::ModalBackdrop::resized()
{
    auto* content = getNumChildComponents() > 0 ? getChildComponent (0) : nullptr;
    if (content == nullptr)
        return;

    auto* store = provider.getStore();
    const auto insets = store != nullptr ? store->overlayInsets : juce::BorderSize<int>();
    // Non-zero insets take priority: an inset of 10 on each side in a 400 × 300 backdrop gives the
    // overlay 380 × 280 at (10, 10).
    if (insets.getTop() + insets.getLeft() + insets.getBottom() + insets.getRight() != 0)
        content->setBoundsInset (insets);
    else if (content->getWidth() > 0 && content->getHeight() > 0)
        content->centreWithSize (content->getWidth(), content->getHeight());
    else
        content->setBounds (getLocalBounds());
}

void LayoutSlotProvider::ModalBackdrop::componentBeingDeleted (juce::Component& component)
{
    // The store releases rather than resets, so its unique_ptr does not delete a component that is
    // already being deleted.
    component.removeComponentListener (this);
    if (auto* store = provider.getStore())
        if (store->getOverlay() == &component)
            store->releaseOverlay();
    setVisible (false);
}

//==============================================================================
LayoutSlotProvider::LayoutSlotProvider (LayoutStore* s, juce::Component& o)
    : owner (o), store (s), backdrop (*this)
{
    owner.addComponentListener (this);
    // The backdrop is added hidden; showOverlay makes it visible.
    owner.addChildComponent (backdrop);
}

LayoutSlotProvider::~LayoutSlotProvider()
{
    if (auto* s = store.get())
        s->removeProviderListener (*this);

    // The overlay belongs to the store: take it out of the backdrop before the window
    // goes, so the next window can show it again.
    if (auto* s = store.get())
        if (auto* overlay = s->getOverlay())
            if (overlay->getParentComponent() == &backdrop)
                backdrop.removeChildComponent (overlay);

    // Only slot components still alive are unregistered, since SafePointers to deleted ones read
    // null.
    owner.removeComponentListener (this);
    for (auto& [name, component] : slots)
        if (auto* c = component.getComponent())
            c->removeComponentListener (this);
}

LayoutStore* LayoutSlotProvider::getStore() const
{
    return store.get();
}

void LayoutSlotProvider::addSlot (juce::Component& component, const juce::String& slotName)
{
    component.addComponentListener (this);
    slots[slotName] = &component;
    // This runs at once, so a slot that is the overlay's slot sizes the backdrop without waiting
    // for a move.
    componentMovedOrResized (component, true, true);
}

bool LayoutSlotProvider::hasSlot (const juce::String& slotName) const
{
    auto it = slots.find (slotName);
    return it != slots.end() && it->second.getComponent() != nullptr;
}

void LayoutSlotProvider::placeInSlot (OverLayComponent& component, const juce::String& slotName)
{
    auto it = slots.find (slotName);
    if (it == slots.end())
        return;
    auto* slot = it->second.getComponent();
    if (slot == nullptr || slot->getParentComponent() == nullptr)
        return;

    component.setProvider (this);
    // The panel is added as a sibling of the slot component, so the slot's bounds, which are in
    // the parent's coordinates, place it exactly over the slot.
    slot->getParentComponent()->addAndMakeVisible (component);
    component.setBounds (slot->getBounds());
}

void LayoutSlotProvider::showOverlay (juce::Component& overlay, juce::Rectangle<int> area)
{
    // The backdrop listens to the overlay, so the overlay's deletion hides the backdrop.
    overlay.addComponentListener (&backdrop);
    if (area.getWidth() >= 1 && area.getHeight() >= 1)
        backdrop.setBounds (area);

    backdrop.addAndMakeVisible (overlay);
    // This is called directly because the overlay was added after any setBounds, which calls
    // resized only when the size changes.
    backdrop.resized();

    // An already shown backdrop keeps its alpha and z-order.
    if (backdrop.isVisible())
        return;
    backdrop.setAlpha (ModalBackdrop::shownAlpha);
    backdrop.setVisible (true);
    // `false` brings the backdrop to the front without taking keyboard focus.
    backdrop.toFront (false);
}

LayoutSlotProvider* LayoutSlotProvider::findLayoutSlotProvider (juce::Component* component)
{
    for (auto* c = component; c != nullptr; c = c->getParentComponent())
        if (auto* provider = dynamic_cast<LayoutSlotProvider*> (c))
            return provider;
    return nullptr;
}

void LayoutSlotProvider::componentMovedOrResized (juce::Component& component, bool, bool)
{
    // The owner's bounds come first; the overlay slot's bounds, when that slot is registered and
    // alive, then replace them.
    if (&component == &owner)
        backdrop.setBounds (owner.getLocalBounds());

    auto* s = store.get();
    if (s == nullptr)
        return;
    if (s->overlayOwner != 0)
        s->addProviderListener (*this);

    for (auto& [name, slot] : slots)
        if (name == s->overlaySlot && slot.getComponent() != nullptr)
            backdrop.setBounds (slot->getBounds());
}
