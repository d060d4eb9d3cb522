/*
 * Builds and lays out the top bar for one frame and routes its buttons. The constructor makes the
 * preset bar only when the frame's product has a preset list, ties the two toolbar sliders to the
 * frame's power and show-help parameters, and subscribes to the frame's change messages, which
 * only trigger a repaint. resized asks getNumRows (0) whether to use one row or two. The settings
 * button opens and closes the product's settings panel in the layout slot provider's "product"
 * slot, and parentHierarchyChanged lights the button again from that provider's overlay key when
 * the toolbar is re-parented.
 */
#include "views/FrameToolbar.h"

#include "frame/Product.h"
#include "frame/VEXOFrame.h"
#include "model/OnOffParameter.h"
#include "model/PresetListBase.h"
#include "model/Translate.h"
#include "toolkit/LayoutSlotProvider.h"
#include "toolkit/TarnyLook.h"
#include "toolkit/ToolbarSlider.h"
#include "views/PresetListGUI.h"

namespace
{
    constexpr int aboutTooltipKey = 15;
    constexpr int settingsTooltipKey = 16;
    const juce::String productSlot ("product");
}

FrameToolbar::FrameToolbar (VEXOFrame& f)
    : historyView (f.getHistory()),
      frame (&f)
{
    if (auto* product = f.getProduct())
        if (auto* list = product->getPresetList())
            presetBar = std::make_unique<PresetListGUI> (list);

    powerSlider = std::make_unique<ToolbarSlider> (&f.getPower(), juce::String(), false);
    addAndMakeVisible (*powerSlider);
    helpSlider = std::make_unique<ToolbarSlider> (&f.getShowHelp(), juce::String(), false);
    addAndMakeVisible (*helpSlider);

    auto* texts = Translate::getInstance();
    aboutButton.setTooltip (texts->getNumberedText ({}, aboutTooltipKey));
    settingsButton.setTooltip (texts->getNumberedText ({}, settingsTooltipKey));

    addAndMakeVisible (settingsButton);
    settingsButton.addListener (this);
    settingsButton.setComponentID ("GlobalSettings");

    if (presetBar != nullptr)
        addAndMakeVisible (*presetBar);
    if (f.hasHistory())
        addAndMakeVisible (historyView);

    addAndMakeVisible (aboutButton);
    aboutButton.addListener (this);
    aboutButton.setComponentID ("AboutButton");

    f.addChangeListener (this);
    // Runs the change callback once so the new bar paints without waiting for the frame's first
    // change message.
    changeListenerCallback (nullptr);
}

FrameToolbar::~FrameToolbar()
{
    if (auto* f = frame.get())
        f->removeChangeListener (this);
}

VEXOFrame* FrameToolbar::getFrame() const
{
    return frame.get();
}

//==============================================================================
int FrameToolbar::getAvailableWidth() const
{
    if (getParentComponent() != nullptr)
        return getParentWidth();

    // Without a parent JUCE measures the display, and there is none without a screen.
    if (auto* display = juce::Desktop::getInstance().getDisplays().getPrimaryDisplay())
        return display->userArea.getWidth();
    return 0;
}

int FrameToolbar::getNumRows (int width) const
{
    if (presetBar == nullptr)
        return 1;
    // A width of 0 means "measure it myself"; if it is still 0 (no parent and no display), the bar
    // falls back to one row.
    if (width == 0)
        width = getAvailableWidth();
    if (width == 0)
        return 1;
    // With getNumButtons () at 8, any width below 16 units puts the preset bar on a second row.
    return width < getNumButtons() * TarnyLook::unitSize * 2 ? 2 : 1;
}

int FrameToolbar::getToolbarHeight (int width) const
{
    // The cast truncates, so the height is rounded down to whole pixels.
    return (int) (getNumRows (width) * TarnyLook::unitSize * 1.2);
}

void FrameToolbar::resized()
{
    const int w = getWidth(), h = getHeight();

    // Two rows are only returned when presetBar exists, so the presetBar calls in this branch
    // always have a bar to place.
    if (getNumRows (0) == 2)
    {
        // The help switch sits left of the about button; the history takes what is left.
        const int s = h / 2;
        // Each top-row square is half the height. The preset bar gets h - s, so an odd height
        // gives its spare pixel to the preset bar.
        powerSlider->setBounds (0, 0, s, s);
        settingsButton.setBounds (powerSlider->getRight(), 0, s, s);
        aboutButton.setBounds (w - s, 0, s, s);
        helpSlider->setBounds (aboutButton.getX() - s, 0, s, s);
        // jmax keeps the history width at zero or more when the bar is too narrow for the four
        // squares.
        historyView.setBounds (settingsButton.getRight(), 0, juce::jmax (0, helpSlider->getX() - settingsButton.getRight()), s);
        presetBar->setBounds (0, s, w, h - s);
        return;
    }

    powerSlider->setBounds (0, 0, h, h);
    settingsButton.setBounds (powerSlider->getRight(), 0, h, h);
    int x = settingsButton.getRight();
    if (presetBar != nullptr)
    {
        // In one row the preset bar has a fixed width of 8 units. The history fills whatever is
        // left before the two right-hand squares.
        presetBar->setBounds (x, 0, 8 * TarnyLook::unitWidth, h);
        x = presetBar->getRight();
    }
    historyView.setBounds (x, 0, juce::jmax (0, w - (x + 2 * h)), h);
    helpSlider->setBounds (w - 2 * h, 0, h, h);
    aboutButton.setBounds (w - h, 0, h, h);
}

void FrameToolbar::paint (juce::Graphics& g)
{
    g.fillAll (TarnyLook::baseColour);
}

//==============================================================================
void FrameToolbar::parentHierarchyChanged()
{
    auto* f = frame.get();
    if (f == nullptr)
        return;
    // The button is lit exactly when this product is the provider's current overlay key, meaning
    // the product's panel is showing.
    if (auto* provider = LayoutSlotProvider::findLayoutSlotProvider (this))
        settingsButton.setToggleStateAndRefresh (provider->getOverlayKey() == f->getProduct());
}

void FrameToolbar::buttonClicked (juce::Button* button)
{
    if (button == &settingsButton)
        toggleSettingsPanel();
    else if (button == &aboutButton)
        if (auto* f = frame.get())
            f->setAboutRequested (true);
}

void FrameToolbar::toggleSettingsPanel()
{
    // The toggle is flipped first, and its new state decides whether the panel is shown or closed.
    settingsButton.setToggleStateAndRefresh (! settingsButton.getToggleState());

    auto* provider = LayoutSlotProvider::findLayoutSlotProvider (this);
    auto* f = frame.get();
    if (provider == nullptr || f == nullptr)
        return;

    if (! settingsButton.getToggleState())
    {
        // Passing a null component with this toolbar as key empties the "product" slot.
        provider->showInSlot (nullptr, this, productSlot, {});
        return;
    }

    auto* product = f->getProduct();
    if (product == nullptr)
        return;

    std::unique_ptr<juce::PropertyPanel> made;
    // An earlier panel is reused while the weak reference still holds it. Once the panel is
    // deleted, the reference reads null and a new one is made.
    auto* panel = dynamic_cast<juce::PropertyPanel*> (settingsPanel.get());
    if (panel == nullptr)
    {
        made = product->createSettingsPanel();
        panel = made.get();
        settingsPanel = panel;
    }

    // showInSlot reporting true hands ownership away. Otherwise `made` deletes the new panel when
    // this method returns, and settingsPanel then reads null.
    if (provider->showInSlot (panel, product, productSlot, juce::BorderSize<int> (10)))
        made.release();   // the layout store owns it now (or closed and deleted it)

    // Without a slot a new panel goes with `made`; a shown one may have been closed. The
    // panel keeps its own background, over which its rows are drawn.
    if (auto* shown = settingsPanel.get())
    {
        // The rows are made transparent and given the look's text colour on every opening,
        // including when an existing panel is reused.
        for (auto* child : shown->getChildren())
        {
            child->setOpaque (false);
            child->setColour (juce::PropertyComponent::labelTextColourId, TarnyLook::textColour);
        }
    }
}

void FrameToolbar::changeListenerCallback (juce::ChangeBroadcaster*)
{
    repaint();
}
