#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <map>
#include <memory>

/** What the editor's layout slots must find again when the editor is closed and opened
    anew: the overlay now shown (owned here), who opened it, over which slot and where.
    The frame is one; the editor's layout-slot provider reads and writes the fields. */
class LayoutStore
{
public:
    /** The window side that shows what the store keeps: the editor's layout-slot provider. */
    class Provider
    {
    public:
        virtual ~Provider() = default;

        /** True when the window has the slot and its component still exists. */
        virtual bool hasSlot (const juce::String& slotName) const = 0;
        /** Puts a registered panel over the slot; the provider ignores what is no panel of its own. */
        virtual void placeInSlot (juce::Component& panel, const juce::String& slotName) = 0;
        /** Shows the overlay in the backdrop; an empty area keeps the backdrop's bounds. */
        virtual void showOverlay (juce::Component& overlay, juce::Rectangle<int> area) = 0;
        /** Listens to the overlay to learn of its deletion. */
        virtual juce::ComponentListener& getOverlayListener() = 0;
    };

    LayoutStore();
    ~LayoutStore();

    /** Holds the overlay (or none) and deletes the one held before, unless it is the same. */
    void setOverlay (juce::Component* newOverlay);
    juce::Component* getOverlay() const noexcept { return overlay.get(); }

    /** Forgets the overlay without deleting it (it is being deleted by someone else). */
    void releaseOverlay() noexcept { (void) overlay.release(); }

    /** Registers a panel to be placed in the named slot of every new provider (null removes it). */
    void setSlotComponent (const juce::String& slotName, juce::Component* component);

    /** The panel registered for the slot when it is still alive, else null. */
    juce::Component* findOverlayComponent (const juce::String& slotName) const;

    /** Offers every live registered panel whose slot the provider has, then shows the held
        overlay (at its present bounds) in the provider. */
    void restoreInto (Provider& provider);

    /** Lets the held overlay report its deletion to the provider's backdrop (only while a
        key is set). */
    void addProviderListener (Provider& provider);
    void removeProviderListener (Provider& provider);

    const void* overlayOwner = nullptr;         // key of whoever opened the overlay; null for none
    juce::String overlaySlot;                   // the slot the overlay covers
    juce::Rectangle<int> overlayBounds;         // where the overlay is shown, in the editor
    juce::BorderSize<int> overlayInsets;        // the overlay's margin inside its slot

private:
    std::unique_ptr<juce::Component> overlay;
    std::map<juce::String, juce::Component::SafePointer<juce::Component>> slotComponents;

    JUCE_DECLARE_WEAK_REFERENCEABLE (LayoutStore)
    JUCE_DECLARE_NON_COPYABLE (LayoutStore)
};
