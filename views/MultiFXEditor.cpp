/*
 * Shows every parameter of an effect element as a square slider in a centred grid. Each change
 * message of the element throws away the sliders and makes new ones from its current parameters,
 * then lays them out.
 */
#include "views/MultiFXEditor.h"

#include "dsp/MultiFXChainElement.h"
#include "toolkit/TarnyLook.h"
#include "toolkit/ToolbarSlider.h"

MultiFXEditor::MultiFXEditor (MultiFXChainElement* e)
    : element (e)
{
    if (e != nullptr)
        e->addChangeListener (this);
    changeListenerCallback (nullptr);
}

MultiFXEditor::~MultiFXEditor()
{
    if (auto* e = element.get())
        e->removeChangeListener (this);
}

int MultiFXEditor::getCellSize (int width, int height)
{
    // For example, a 300 by 200 view gets min(66, 100, 3 units) pixels a side.
    return juce::jmin (height / 3, width / 3, 3 * TarnyLook::unitSize);
}

void MultiFXEditor::changeListenerCallback (juce::ChangeBroadcaster*)
{
    controls.clear();   // deletes the controls, the last first

    if (auto* e = element.get())
        for (auto* p : e->getParameters())
            addAndMakeVisible (controls.add (new ToolbarSlider (p, {}, false)));

    resized();
}

void MultiFXEditor::resized()
{
    const int n = controls.size();
    const int w = getWidth(), h = getHeight();
    const int cell = getCellSize (w, h);

    // Below 3 pixels a side there is no cell to place a control in.
    if (n == 0 || cell <= 0)
        return;

    // For six controls at 300 by 200 with a 66-pixel cell: four columns, two rows, x0 = 18, y0 =
    // 34; the wrap below happens after the fourth control, since 264 + 66 > 300.
    const int columns = juce::jmin (n, w / cell);
    const int rows = (int) std::ceil ((double) n / columns);
    const int x0 = (w - columns * cell) / 2;
    const int y0 = (h - rows * cell) / 2;

    int x = 0, y = 0;
    for (auto* control : controls)
    {
        control->setBounds (x0 + x, y0 + y, cell, cell);
        x += cell;
        if (x + cell > w)
        {
            x = 0;
            y += cell;
        }
    }
}
