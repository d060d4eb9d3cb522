/*
 * Builds one ToolbarSlider row per parameter of a weakly held Product, rebuilding every row on
 * each change message and splitting the height evenly among them.
 */
#include "views/ParameterSourceGUI.h"

#include "frame/Product.h"
#include "model/Parameter.h"
#include "toolkit/ToolbarSlider.h"
#include "toolkit/TarnyLook.h"

ParameterSourceGUI::ParameterSourceGUI (Product& p)
    : product (&p)
{
    changeListenerCallback (nullptr);
}

ParameterSourceGUI::~ParameterSourceGUI() = default;

Product* ParameterSourceGUI::getProduct() const
{
    return product.get();
}

void ParameterSourceGUI::changeListenerCallback (juce::ChangeBroadcaster*)
{
    rows.clear();

    if (auto* p = product.get())
        for (int i = p->getNumParameters(); --i >= 0;)
            if (auto* parameter = p->getParameter (i))
                addAndMakeVisible (rows.add (new ToolbarSlider (parameter, {}, false)));

    resized();
}

void ParameterSourceGUI::paint (juce::Graphics& g)
{
    g.fillAll (TarnyLook::darkColour);
}

void ParameterSourceGUI::resized()
{
    if (rows.isEmpty())
        return;

    // Integer division: a height of 100 over 3 rows gives rows of 33, leaving one pixel empty at
    // the bottom.
    const int rowHeight = getHeight() / rows.size();
    for (int i = 0; i < rows.size(); ++i)
        rows.getUnchecked (i)->setBounds (0, i * rowHeight, getWidth(), rowHeight);
}
