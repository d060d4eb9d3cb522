#include "views/ParameterSourceGUI.h"

#include "frame/Product.h"
#include "model/Parameter.h"
#include "toolkit/ParameterSlider.h"

ParameterSourceGUI::ParameterSourceGUI (Product& p)
    : product (&p)
{
    const int n = p.getNumParameters();
    for (int i = 0; i < n; ++i)
        if (auto* parameter = p.getParameter (i))
            addAndMakeVisible (controls.add (parameter->createSlider().release()));
}

ParameterSourceGUI::~ParameterSourceGUI() = default;

Product* ParameterSourceGUI::getProduct() const
{
    return product.get();
}

void ParameterSourceGUI::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (0xff25282c));
}

void ParameterSourceGUI::resized()
{
    auto area = getLocalBounds();
    for (auto* c : controls)
        c->setBounds (area.removeFromTop (rowHeight));
}
