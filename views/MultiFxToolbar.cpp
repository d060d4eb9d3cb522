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

/** Follows the pointer into and out of the toolbar and its controls. Moving between two
    controls, the pointer leaves one for the other: the tips stay as long as it is over any
    part of the toolbar (or drags a control of it), so a tip showing passes to the next. */
struct MultiFxToolbar::PointerWatch : juce::MouseListener
{
    explicit PointerWatch (MultiFxToolbar& t) : toolbar (t) {}

    void mouseEnter (const juce::MouseEvent&) override { toolbar.updateValueTips(); }
    void mouseExit (const juce::MouseEvent&) override { toolbar.updateValueTips(); }

    MultiFxToolbar& toolbar;
};

MultiFxToolbar::MultiFxToolbar (MultiFxProduct& p)
    : FrameToolbar (*p.getFrame()),
      product (&p),
      pointerWatch (std::make_unique<PointerWatch> (*this))
{
    addMouseListener (pointerWatch.get(), true);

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
    removeMouseListener (pointerWatch.get());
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
    updateValueTips();
}

void MultiFxToolbar::updateValueTips()
{
    // The mouse sources' component under the pointer is what they last saw; a drag keeps it.
    auto* parent = getParentComponent();
    if (parent == nullptr || ! isMouseOverOrDragging (true))
    {
        valueTips.reset();
        return;
    }
    if (valueTips != nullptr && valueTips->getParentComponent() == parent)
        return;
    valueTips.reset();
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
