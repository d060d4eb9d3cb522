#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

class LayoutSlotProvider;

/** A panel shown in a layout slot of the editor or as its overlay. The layout store keeps
    such panels across a closed and re-opened editor; the provider that places one tells it
    where it lives. */
class OverLayComponent : public juce::Component,
                         public juce::Button::Listener,
                         public juce::ChangeListener
{
public:
    OverLayComponent() = default;
    ~OverLayComponent() override = default;

    void buttonClicked (juce::Button*) override {}
    void changeListenerCallback (juce::ChangeBroadcaster*) override {}

    /** The provider that placed the panel, or null. */
    LayoutSlotProvider* getProvider() const;
    void setProvider (LayoutSlotProvider* newProvider);

private:
    juce::WeakReference<LayoutSlotProvider> provider;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (OverLayComponent)
};
