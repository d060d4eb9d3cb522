#pragma once

#include "views/FrameToolbar.h"

class MultiFxProduct;
class ParameterSlider;

/** The toolbar of a product that hosts one effect element: the frame toolbar with the
    element's "dry" and "wet" controls and its toolbar parameters (for the clipper "type"
    and "ceiling") after the settings button, and the element's own toolbar component when
    it supplies one.

    One row: power, settings, dry, wet, the toolbar parameters, the preset bar taking what
    is left, the history, the element's component, help and about. Two rows: the same
    controls centred in the upper row, the preset bar across the lower row; the squares
    shrink when the upper row would not fit the width otherwise.

    Its controls that show only an icon (dry and wet among them) show their name and value
    in a tooltip under the mouse, over whatever lies below the toolbar in its parent. The
    tooltip window exists only while the pointer is over the toolbar: a JUCE TooltipWindow
    asks the display where the pointer is eight times a second for as long as it lives,
    which would wake the host's GUI thread with nothing to show. */
class MultiFxToolbar : public FrameToolbar
{
public:
    explicit MultiFxToolbar (MultiFxProduct& product);
    ~MultiFxToolbar() override;

    /** The frame toolbar's buttons and one per toolbar parameter. */
    int getNumButtons() const override;
    void resized() override;
    /** Moves the value tips to the new parent, or drops them without one. */
    void parentHierarchyChanged() override;

    /** The tooltip text of a component: "name: value" for a control of the toolbar that
        shows only an icon, else nothing. */
    juce::String getValueTip (juce::Component& component) const;
    /** The tooltip window, while the pointer is over the toolbar (and it has a parent). */
    juce::TooltipWindow* getValueTips() const noexcept { return valueTips.get(); }

    ParameterSlider* getDrySlider() const noexcept { return drySlider.get(); }
    ParameterSlider* getWetSlider() const noexcept { return wetSlider.get(); }
    const juce::OwnedArray<ToolbarSlider>& getToolbarSliders() const noexcept { return toolbarSliders; }

private:
    struct PointerWatch;

    /** Makes the value tips if the pointer is over the toolbar or one of its controls (as
        the mouse sources last saw it: no question to the display), else drops them. */
    void updateValueTips();

    std::unique_ptr<ParameterSlider> drySlider;
    std::unique_ptr<ParameterSlider> wetSlider;
    juce::OwnedArray<ToolbarSlider> toolbarSliders;
    std::unique_ptr<juce::Component> elementComponent;
    int elementWidth = 0;   // the width the element's component came with
    juce::WeakReference<MultiFxProduct> product;
    std::unique_ptr<juce::TooltipWindow> valueTips;
    std::unique_ptr<PointerWatch> pointerWatch;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MultiFxToolbar)
};
