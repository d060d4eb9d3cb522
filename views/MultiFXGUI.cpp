#include "views/MultiFXGUI.h"

#include "dsp/MultiFXChainElement.h"
#include "toolkit/TarnyLook.h"
#include "toolkit/ToolbarSlider.h"

MultiFXGUI::MultiFXGUI (MultiFXChainElement* e)
    : element (e)
{
    if (e != nullptr)
        e->addChangeListener (this);
    changeListenerCallback (nullptr);
}

MultiFXGUI::~MultiFXGUI()
{
    if (auto* e = element.get())
        e->removeChangeListener (this);
}

int MultiFXGUI::getControlSide()
{
    return (int) (TarnyLook::unitSize * 1.2);
}

void MultiFXGUI::changeListenerCallback (juce::ChangeBroadcaster*)
{
    controls.clear();   // deletes the controls, the last first

    // An element that is gone leaves the view empty.
    if (auto* e = element.get())
        for (auto* p : e->getMainParameters())
            addAndMakeVisible (controls.add (new ToolbarSlider (p, {}, false)));

    const int side = getControlSide();
    const int width = controls.size() * side;
    if (getWidth() != width || getHeight() != side)
        setSize (width, side);
    else
        resized();
}

void MultiFXGUI::resized()
{
    // Squares of the full height; narrower than that only where all of them would not fit
    // in the width, so that no control lies outside the view.
    const int n = controls.size();
    if (n == 0)
        return;
    const int side = juce::jmin (getHeight(), getWidth() / n);
    for (int k = 0; k < n; ++k)
        controls.getUnchecked (k)->setBounds (k * side, 0, side, side);
}
