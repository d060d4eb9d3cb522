#include "views/MultiFXGUI.h"

#include "dsp/MultiFXChainElement.h"
#include "toolkit/ParameterPropertyComp.h"

MultiFXGUI::MultiFXGUI (MultiFXChainElement& e, bool isCompact)
    : element (&e), compact (isCompact)
{
    addAndMakeVisible (panel);
    e.addChangeListener (this);
    rebuild();
    setSize (400, juce::jmax (40, panel.getTotalContentHeight()));
}

MultiFXGUI::~MultiFXGUI()
{
    if (auto* e = element.get())
        e->removeChangeListener (this);
}

void MultiFXGUI::rebuild()
{
    panel.clear();
    rows = 0;
    auto* e = element.get();
    if (e == nullptr)
        return;

    juce::Array<juce::PropertyComponent*> components;
    for (auto* p : e->getParameters())
        if (! p->isReadOnly())
            components.add (new ParameterPropertyComp (*p));
    rows = components.size();
    PropertySource::addPropertySection (panel, components, e->getName());
}

void MultiFXGUI::resized()
{
    panel.setBounds (getLocalBounds());
}

void MultiFXGUI::changeListenerCallback (juce::ChangeBroadcaster*)
{
    repaint();
}
