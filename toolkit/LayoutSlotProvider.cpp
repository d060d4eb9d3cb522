/*
 * Keeps a window's named slots and the backdrop that holds the store's overlay. showInSlot decides
 * from the key whether to open, replace or close, and hands the overlay to the store. showOverlay
 * puts it into the backdrop, and componentMovedOrResized keeps the backdrop over the owner or over
 * the slot named in the store. The backdrop fades through the desktop's shared ComponentAnimator
 * and listens to it once a fade-out has started; it hides itself when that fade reaches alpha 0.
 * Provider and backdrop share the store's overlaySlot, overlayInsets and overlayOwner, which
 * showInSlot sets.
 */
#include "toolkit/LayoutSlotProvider.h"

#include "toolkit/OverLayComponent.h"
#include "toolkit/TarnyLook.h"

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
    // The animator is the desktop's single shared one, so this backdrop's animation and listener
    // must be taken off it before the backdrop goes.
    auto& a = animator();
    a.cancelAnimation (this, false);
    a.removeChangeListener (this);

    if (auto* store = provider.getStore())
        if (auto* overlay = store->getOverlay())
            overlay->removeComponentListener (this);
}

juce::ComponentAnimator& LayoutSlotProvider::ModalBackdrop::animator()
{
    return juce::Desktop::getInstance().getAnimator();
}

void LayoutSlotProvider::ModalBackdrop::paint (juce::Graphics& g)
{
    // The veil is translucent, not the backdrop: an alpha of the backdrop's would let the
    // slot show through its overlay as well.
    g.fillAll (TarnyLook::darkColour.withAlpha (veilAlpha));
}

void LayoutSlotProvider::ModalBackdrop::resized()
{
    // The first child is taken as the overlay.
    auto* content = getNumChildComponents() > 0 ? getChildComponent (0) : nullptr;
    if (content == nullptr)
        return;

    auto* store = provider.getStore();
    const auto insets = store != nullptr ? store->overlayInsets : juce::BorderSize<int>();
    // With no store, or all insets zero, an overlay that has a size is centred: 300 × 200 in a 500
    // × 400 backdrop lands at (100, 100). One with no size fills the backdrop.
    if (insets.getTop() + insets.getLeft() + insets.getBottom() + insets.getRight() != 0)
        content->setBoundsInset (insets);
    else if (content->getWidth() > 0 && content->getHeight() > 0)
        content->centreWithSize (content->getWidth(), content->getHeight());
    else
        content->setBounds (getLocalBounds());
}

void LayoutSlotProvider::ModalBackdrop::fadeOut()
{
    fadingOut = true;
    // The guard keeps the backdrop from registering twice with the shared animator when it fades
    // out again.
    if (! listeningToAnimator)
    {
        animator().addChangeListener (this);
        listeningToAnimator = true;
    }
    animator().animateComponent (this, getBounds(), 0.0f, 0, false, 0.0, 0.0);
}

void LayoutSlotProvider::ModalBackdrop::fadeIn()
{
    // A fade-out still under way would hide the new overlay once it is done.
    if (fadingOut)
        animator().cancelAnimation (this, false);
    fadingOut = false;

    // Starting from alpha 0 makes every fade-in visible. toFront also gives the backdrop keyboard
    // focus over the window's other children.
    setAlpha (0.0f);
    toFront (true);
    animator().animateComponent (this, getBounds(), shownAlpha, 0, false, 0.0, 0.0);
}

void LayoutSlotProvider::ModalBackdrop::hide()
{
    animator().cancelAnimation (this, false);
    setVisible (false);
    fadingOut = false;
    if (listeningToAnimator)
        animator().removeChangeListener (this);
    listeningToAnimator = false;
}

void LayoutSlotProvider::ModalBackdrop::changeListenerCallback (juce::ChangeBroadcaster*)
{
    // Only a fade-out that has ended hides the backdrop: a fade-in also starts at alpha 0.
    if (fadingOut && getAlpha() == 0.0f && ! animator().isAnimating (this))
        hide();
}

void LayoutSlotProvider::ModalBackdrop::componentBeingDeleted (juce::Component& component)
{
    component.removeComponentListener (this);
    if (auto* store = provider.getStore())
        if (store->getOverlay() == &component)
        {
            // The store drops the deleted overlay so that it is neither shown nor restored again.
            store->releaseOverlay();
            hide();
        }
}

//==============================================================================
LayoutSlotProvider::LayoutSlotProvider (LayoutStore* s, juce::Component& o)
    : owner (o), store (s), backdrop (*this)
{
    // Listening to the owner lets the backdrop follow the window's size. It is added hidden until
    // an overlay shows.
    owner.addComponentListener (this);
    owner.addChildComponent (backdrop);
}

LayoutSlotProvider::~LayoutSlotProvider()
{
    if (auto* s = store.get())
    {
        s->removeProviderListener (*this);

        // The overlay belongs to the store: take it out of the backdrop before the window
        // goes, so the next window can show it again.
        if (auto* overlay = s->getOverlay())
            if (overlay->getParentComponent() == &backdrop)
                backdrop.removeChildComponent (overlay);
    }

    owner.removeComponentListener (this);
    for (auto& name : slotNames)
        if (auto* c = findSlot (name))
            c->removeComponentListener (this);
}

LayoutStore* LayoutSlotProvider::getStore() const
{
    return store.get();
}

juce::Component* LayoutSlotProvider::findSlot (const juce::String& slotName) const
{
    // The SafePointer yields null once the slot's component is deleted, so such a slot counts as
    // missing.
    return slots.contains (slotName) ? slots[slotName].getComponent() : nullptr;
}

void LayoutSlotProvider::addSlot (juce::Component& component, const juce::String& slotName)
{
    component.addComponentListener (this);
    slotNames.addIfNotAlreadyThere (slotName);
    slots.set (slotName, &component);
    // A slot registered after the overlay's slot was recorded still gets the backdrop laid over it
    // at once.
    componentMovedOrResized (component, true, true);
}

bool LayoutSlotProvider::hasSlot (const juce::String& slotName) const
{
    return findSlot (slotName) != nullptr;
}

bool LayoutSlotProvider::showInSlot (juce::Component* overlay, const void* key, const juce::String& slotName,
                                     juce::BorderSize<int> insets)
{
    auto* slot = findSlot (slotName);
    auto* s = store.get();
    if (slot == nullptr || s == nullptr)
        return false;

    s->overlaySlot.clear();
    // Handing in the key of the overlay shown now, for example a button clicked twice, closes it;
    // so does a null overlay. Any other key opens or replaces.
    const bool closing = (s->overlayOwner == key && s->getOverlay() != nullptr) || overlay == nullptr;
    s->overlayOwner = nullptr;
    s->overlayInsets = insets;

    bool taken = false;
    if (closing)
    {
        // The store's own overlay handed in again is deleted with the one it holds.
        taken = overlay != nullptr && overlay == s->getOverlay();
        s->setOverlay (nullptr);
        backdrop.fadeOut();
    }
    else
    {
        s->setOverlay (overlay);
        s->overlayOwner = key;
        showOverlay (*overlay, slot->getBounds());
        taken = true;
    }

    // The slot is recorded even when closing, so the backdrop stays over it while it fades.
    s->overlaySlot = slotName;
    return taken;
}

const void* LayoutSlotProvider::getOverlayKey() const
{
    auto* s = store.get();
    return s != nullptr ? s->overlayOwner : nullptr;
}

void LayoutSlotProvider::restoreLayout()
{
    if (auto* s = store.get())
        s->restoreInto (*this);
}

void LayoutSlotProvider::placeInSlot (juce::Component& panel, const juce::String& slotName)
{
    auto* slot = findSlot (slotName);
    auto* component = dynamic_cast<OverLayComponent*> (&panel);
    // Only an OverLayComponent over a slot whose component has a parent is placed.
    if (component == nullptr || slot == nullptr || slot->getParentComponent() == nullptr)
        return;

    component->setProvider (this);
    slot->getParentComponent()->addAndMakeVisible (component);
    component->setBounds (slot->getBounds());
}

void LayoutSlotProvider::showOverlay (juce::Component& overlay, juce::Rectangle<int> area)
{
    overlay.addComponentListener (&backdrop);
    if (area.getWidth() >= 1 && area.getHeight() >= 1)
        backdrop.setBounds (area);

    backdrop.addAndMakeVisible (overlay);
    backdrop.resized();

    // Switching overlays does not fade again.
    if (! backdrop.isShowing())
        backdrop.fadeIn();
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
    // Resizing the owner resets the backdrop to the whole window; the loop below narrows it again
    // to the store's slot, if that slot is registered here.
    if (&component == &owner)
        backdrop.setBounds (owner.getLocalBounds());

    auto* s = store.get();
    if (s == nullptr)
        return;
    // While some overlay is keyed, the provider registers with the store as its listener.
    if (s->overlayOwner != nullptr)
        s->addProviderListener (*this);

    for (auto& name : slotNames)
        if (name == s->overlaySlot)
            if (auto* slot = findSlot (name))
                backdrop.setBounds (slot->getBounds());
}
