#pragma once

#include "toolkit/AudioItemComp.h"

class MultiFXChainElement;

/** The list row of one effect element: the audio-item row, bound to the element. */
class MultiFXChainElemtGUI : public AudioItemComp
{
public:
    explicit MultiFXChainElemtGUI (MultiFXChainElement& element);
    ~MultiFXChainElemtGUI() override;

    /** The element, or null once it is gone. */
    MultiFXChainElement* getElement() const;

private:
    juce::WeakReference<MultiFXChainElement> element;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MultiFXChainElemtGUI)
};
