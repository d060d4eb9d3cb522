/*
 * Owns the overlay shown over an editor and remembers panels by slot name, so a new provider can
 * be filled again through restoreInto. Replacing the overlay moves the old one out before taking
 * the new one, and listeners are added to the overlay only while an owner key is set.
 */
#include "frame/LayoutStore.h"


LayoutStore::LayoutStore() = default;

LayoutStore::~LayoutStore()
{
    // Weak references are cleared before the overlay is deleted, so code reacting to that deletion
    // finds no store.
    masterReference.clear();
    overlay.reset();
}

void LayoutStore::setOverlay (juce::Component* newOverlay)
{
    if (newOverlay == overlay.get())
        return;
    // The new overlay is held before the old one is deleted, so code run by that deletion already
    // sees the new one.
    std::unique_ptr<juce::Component> previous (std::move (overlay));
    overlay.reset (newOverlay);
    previous.reset();
}

void LayoutStore::setSlotComponent (const juce::String& slotName, juce::Component* component)
{
    if (component == nullptr)
        slotComponents.erase (slotName);
    else
        slotComponents[slotName] = component;
}

juce::Component* LayoutStore::findOverlayComponent (const juce::String& slotName) const
{
    auto it = slotComponents.find (slotName);
    return it != slotComponents.end() ? it->second.getComponent() : nullptr;
}

void LayoutStore::restoreInto (Provider& provider)
{
    for (auto& [name, component] : slotComponents)
        if (auto* panel = component.getComponent())
            if (provider.hasSlot (name))
                provider.placeInSlot (*panel, name);

    if (overlay != nullptr)
        provider.showOverlay (*overlay, {});
}

void LayoutStore::addProviderListener (Provider& provider)
{
    if (overlayOwner != nullptr && overlay != nullptr)
        overlay->addComponentListener (&provider.getOverlayListener());
}

void LayoutStore::removeProviderListener (Provider& provider)
{
    if (overlay != nullptr)
        overlay->removeComponentListener (&provider.getOverlayListener());
}
