#include "frame/LayoutStore.h"

#include "toolkit/LayoutSlotProvider.h"
#include "toolkit/OverLayComponent.h"

LayoutStore::LayoutStore() = default;

LayoutStore::~LayoutStore()
{
    masterReference.clear();
    overlay.reset();
}

void LayoutStore::setOverlay (juce::Component* newOverlay)
{
    if (newOverlay == overlay.get())
        return;
    std::unique_ptr<juce::Component> previous (std::move (overlay));
    overlay.reset (newOverlay);
    previous.reset();
}

void LayoutStore::setSlotComponent (const juce::String& slotName, OverLayComponent* component)
{
    if (component == nullptr)
        slotComponents.erase (slotName);
    else
        slotComponents[slotName] = component;
}

OverLayComponent* LayoutStore::findOverlayComponent (const juce::String& slotName) const
{
    auto it = slotComponents.find (slotName);
    if (it == slotComponents.end())
        return nullptr;
    return dynamic_cast<OverLayComponent*> (it->second.getComponent());
}

void LayoutStore::restoreInto (LayoutSlotProvider& provider)
{
    for (auto& [name, component] : slotComponents)
        if (auto* panel = dynamic_cast<OverLayComponent*> (component.getComponent()))
            if (provider.hasSlot (name))
                provider.placeInSlot (*panel, name);

    if (overlay != nullptr)
        provider.showOverlay (*overlay, {});
}

void LayoutStore::addProviderListener (LayoutSlotProvider& provider)
{
    if (overlayOwner != nullptr && overlay != nullptr)
        overlay->addComponentListener (&provider.getBackdrop());
}

void LayoutStore::removeProviderListener (LayoutSlotProvider& provider)
{
    if (overlay != nullptr)
        overlay->removeComponentListener (&provider.getBackdrop());
}
