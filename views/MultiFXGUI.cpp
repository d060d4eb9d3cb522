/*
 * Shows an effect element's main parameters as a row of square sliders, labelled with name and
 * value when the view is large enough. rebuild makes the sliders and listens to each parameter,
 * resized picks the plain or labelled layout through isLabelled, and paint writes the texts in
 * areas derived from the sliders' bounds. Change messages from a watched parameter only repaint
 * the values; any other message rebuilds everything.
 */
#include "views/MultiFXGUI.h"

#include "dsp/MultiFXChainElement.h"
#include "model/Parameter.h"
#include "toolkit/TarnyLook.h"
#include "toolkit/ToolbarSlider.h"

namespace
{
    constexpr int gap = TarnyLook::unitSize / 3;   // between a square and its texts, and around a column
    constexpr float nameFontShare = 0.7f;          // of a text row
    constexpr float valueFontShare = 0.8f;
}

MultiFXGUI::MultiFXGUI (MultiFXChainElement* e)
    : element (e)
{
    if (e != nullptr)
        e->addChangeListener (this);
    rebuild();
}

MultiFXGUI::~MultiFXGUI()
{
    stopWatchingParameters();
    if (auto* e = element.get())
        e->removeChangeListener (this);
}

int MultiFXGUI::getControlSide()
{
    // Truncated toward zero: with a 24-pixel unit the side is 28.
    return (int) (TarnyLook::unitSize * 1.2);
}

int MultiFXGUI::getTextRowHeight()
{
    return TarnyLook::unitSize;
}

void MultiFXGUI::stopWatchingParameters()
{
    // Parameters that are gone are skipped; the list is emptied either way, so a later rebuild
    // starts clean.
    for (auto& p : watched)
        if (auto* parameter = p.get())
            parameter->removeChangeListener (this);
    watched.clear();
}

void MultiFXGUI::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    for (auto& p : watched)
        if (source != nullptr && source == static_cast<juce::ChangeBroadcaster*> (p.get()))
        {
            repaint();
            return;
        }

    rebuild();
}

void MultiFXGUI::rebuild()
{
    stopWatchingParameters();
    controls.clear();   // deletes the controls, the last first

    // An element that is gone leaves the view empty.
    if (auto* e = element.get())
    {
        for (auto* p : e->getMainParameters())
        {
            addAndMakeVisible (controls.add (new ToolbarSlider (p, {}, false)));
            // Each parameter is listened to so its value text can be repainted without rebuilding
            // the sliders.
            p->addChangeListener (this);
            watched.add (p);
        }
    }

    const int side = getControlSide();
    const int width = controls.size() * side;
    if (getWidth() != width || getHeight() != side)
        setSize (width, side);
    else
        resized();
    // The repaint clears old value texts even when the size and layout stay the same.
    repaint();
}

//==============================================================================
bool MultiFXGUI::isLabelled() const
{
    const int n = controls.size();
    const int t = getTextRowHeight();
    // A square at least a size unit wide, between its name and its value.
    return n > 0 && getHeight() - 2 * (t + gap) >= TarnyLook::unitSize
           && getWidth() / n - 2 * gap >= TarnyLook::unitSize;
}

juce::Rectangle<int> MultiFXGUI::getNameArea (int index) const
{
    auto* c = controls[index];
    if (c == nullptr || ! isLabelled())
        return {};
    const int columnWidth = getWidth() / controls.size();
    // The name sits one gap above the square's top, so the areas follow whatever bounds resized
    // last gave the controls.
    return { index * columnWidth, c->getY() - gap - getTextRowHeight(), columnWidth, getTextRowHeight() };
}

juce::Rectangle<int> MultiFXGUI::getValueArea (int index) const
{
    auto* c = controls[index];
    if (c == nullptr || ! isLabelled())
        return {};
    const int columnWidth = getWidth() / controls.size();
    return { index * columnWidth, c->getBottom() + gap, columnWidth, getTextRowHeight() };
}

void MultiFXGUI::resized()
{
    const int n = controls.size();
    if (n == 0)
        return;

    if (! isLabelled())
    {
        // Squares of the full height; narrower than that only where all of them would not
        // fit in the width, so that no control lies outside the view.
        const int side = juce::jmin (getHeight(), getWidth() / n);
        for (int k = 0; k < n; ++k)
            controls.getUnchecked (k)->setBounds (k * side, 0, side, side);
        return;
    }

    const int t = getTextRowHeight();
    const int columnWidth = getWidth() / n;
    // For example, 3 controls in a 600-pixel-wide view have 200-pixel columns, so the side is at
    // most 200 minus two gaps and never more than 216.
    const int side = juce::jmin (maxLabelledSide, columnWidth - 2 * gap, getHeight() - 2 * (t + gap));
    const int top = (getHeight() - side) / 2;
    for (int k = 0; k < n; ++k)
        controls.getUnchecked (k)->setBounds (k * columnWidth + (columnWidth - side) / 2, top, side, side);
}

void MultiFXGUI::paint (juce::Graphics& g)
{
    if (! isLabelled())
        return;

    const auto t = (float) getTextRowHeight();
    const juce::Font nameFont (t * nameFontShare, juce::Font::plain);
    const juce::Font valueFont (t * valueFontShare, juce::Font::plain);

    for (int k = 0; k < controls.size(); ++k)
    {
        auto* c = controls.getUnchecked (k);
        auto* p = c->getParameter();
        // A slider without a parameter gets no texts; its column stays blank.
        if (p == nullptr)
            continue;

        g.setColour (TarnyLook::lightColour);
        g.setFont (nameFont);
        g.drawFittedText (c->getSliderName(), getNameArea (k), juce::Justification::centredBottom, 1);

        g.setColour (TarnyLook::textColour);
        g.setFont (valueFont);
        g.drawFittedText (p->getTextForValue(), getValueArea (k), juce::Justification::centredTop, 1);
    }
}
