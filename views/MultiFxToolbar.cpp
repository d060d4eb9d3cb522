#include "views/MultiFxToolbar.h"

#include "dsp/MultiFXChainElement.h"
#include "frame/MultiFxProduct.h"
#include "model/PercentageParameter.h"
#include "toolkit/ToolbarSlider.h"

namespace
{
    /** Shows the toolbar's value tips and no other tooltip: help texts go to the status bar. */
    class ValueTips : public juce::TooltipWindow
    {
    public:
        ValueTips (juce::Component* parent, const MultiFxToolbar& t) : juce::TooltipWindow (parent), toolbar (t) {}

        juce::String getTipFor (juce::Component& c) override
        {
            return juce::ModifierKeys::currentModifiers.isAnyMouseButtonDown() ? juce::String() : toolbar.getValueTip (c);
        }

    private:
        const MultiFxToolbar& toolbar;
    };
}

MultiFxToolbar::MultiFxToolbar (MultiFxProduct& p)
    : FrameToolbar (*p.getFrame()),
      product (&p)
{
    auto* element = p.getElement();
    if (element == nullptr)
        return;

    drySlider = element->getDryParameter().createSlider();
    addAndMakeVisible (*drySlider);
    wetSlider = element->getWetParameter().createSlider();
    addAndMakeVisible (*wetSlider);

    for (auto* parameter : element->getToolbarParameters())
        addAndMakeVisible (toolbarSliders.add (new ToolbarSlider (parameter, juce::String(), false)));

    if ((elementComponent = element->getToolbarComponent()) != nullptr)
    {
        elementWidth = elementComponent->getWidth();
        addAndMakeVisible (*elementComponent);
    }
}

MultiFxToolbar::~MultiFxToolbar()
{
    valueTips.reset();
    elementComponent.reset();
    for (int i = toolbarSliders.size(); --i >= 0;)
        toolbarSliders.remove (i);
    wetSlider.reset();
    drySlider.reset();
}

int MultiFxToolbar::getNumButtons() const
{
    return FrameToolbar::getNumButtons() + toolbarSliders.size();
}

void MultiFxToolbar::resized()
{
    const int w = getWidth(), ht = getHeight();
    const int n = getNumButtons();
    const bool twoRows = getNumRows (0) == 2;

    // The history counts as two squares; its "clear" adds half a square more.
    int h = ht;
    if (twoRows)
        h = juce::jmin (ht / 2, w * 2 / (2 * n + 3));
    const int clear = MiniHistoryGUI::getClearButtonWidth (h);
    const int controls = n * h + clear;

    // An element's own component shares the preset bar's room, at most half of it.
    const int room = twoRows ? w : w - controls;
    const int element = elementComponent != nullptr ? juce::jlimit (0, juce::jmax (0, room / 2), elementWidth) : 0;

    int x = twoRows ? (w - controls) / 2 : 0;
    auto place = [&x] (juce::Component* c, int width, int height)
    {
        if (c != nullptr)
        {
            c->setBounds (x, 0, width, height);
            x += width;
        }
    };

    place (powerSlider.get(), h, h);
    place (&settingsButton, h, h);
    place (drySlider.get(), h, h);
    place (wetSlider.get(), h, h);
    for (auto* slider : toolbarSliders)
        place (slider, h, h);
    if (! twoRows)
        place (presetBar.get(), juce::jmax (0, room - element), h);
    place (&historyView, 2 * h + clear, h);
    if (! twoRows)
        place (elementComponent.get(), element, h);
    place (helpSlider.get(), h, h);
    place (&aboutButton, h, h);

    if (twoRows)
    {
        presetBar->setBounds (0, h, w - element, ht - h);
        if (elementComponent != nullptr)
            elementComponent->setBounds (w - element, h, element, ht - h);
    }
}

void MultiFxToolbar::parentHierarchyChanged()
{
    FrameToolbar::parentHierarchyChanged();

    auto* parent = getParentComponent();
    if (valueTips != nullptr && valueTips->getParentComponent() == parent)
        return;
    valueTips.reset();
    if (parent != nullptr)
        valueTips = std::make_unique<ValueTips> (parent, *this);
}

juce::String MultiFxToolbar::getValueTip (juce::Component& component) const
{
    auto* slider = dynamic_cast<ParameterSlider*> (&component);
    auto* p = slider != nullptr ? slider->getParameter() : nullptr;
    if (p == nullptr || ! isParentOf (slider) || slider->getIconName().isEmpty())
        return {};
    return slider->getSliderName() + ": " + p->getTextForValue();
}
