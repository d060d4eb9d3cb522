#pragma once

#include "frame/SkinComp.h"
#include "toolkit/BoundDrivenComponent.h"

#include <memory>

/** Where a view of a skin control lies on the skin page: the control's skin scale (1 while
    the skin has none yet) and the shift that puts the skin's top-left corner at (0, 0). */
namespace SkinPlacement
{
    double scaleOf (const SkinComp* comp);
    juce::Point<int> offsetOf (const SkinComp* comp);
}

/** The picture of one skin control: the frame of its image strip that its value points at,
    cross-faded into the next frame when the control interpolates, seen through the
    control's mask. It lies on the control's graphic area at the skin's scale and repaints
    on every change message of the control (its parameter, its skin's scale).

    Until its own strip is decoded (Skin::getPicture) it shows the part of the skin's
    background beneath it (black before the background is decoded); the mask is rendered
    only for a size of at least one pixel, on a size or a type change, never by paint.
    Message thread only. */
class SkinCompGUI : public BoundDrivenComponent
{
public:
    explicit SkinCompGUI (SkinComp& comp);
    ~SkinCompGUI() override;

    /** Renders the mask when the control's type changed, takes the graphic area's bounds
        and repaints. */
    void changeListenerCallback (juce::ChangeBroadcaster* source) override;
    double getScale() override { return SkinPlacement::scaleOf (comp.get()); }
    juce::Point<int> getOffset() override { return SkinPlacement::offsetOf (comp.get()); }

    void paint (juce::Graphics& g) override;
    void resized() override;

    /** The frame drawn for a strip position (0 … end − start) and the opacity of the next
        frame drawn over it; 0 when there is none. A switch (type 2) shows frame 1 for
        every position but 0. */
    struct Frames
    {
        int frame = 0;
        float nextOpacity = 0.0f;
    };
    static Frames chooseFrames (double position, int type, bool interpolation);

    /** Writes a control's readout into its area: centred, in the look's text colour, the
        font 0.625 times the area's height (the skin's readout wells hold one line of it). */
    static void drawReadout (juce::Graphics& g, const juce::String& text, juce::Rectangle<float> area);

    /** The mask the picture is clipped to; null while the view is smaller than a pixel. */
    const juce::Image& getMask() const noexcept { return maskImage; }
    SkinComp* getComp() const { return comp.get(); }

private:
    void renderMask();
    void paintBackgroundBeneath (juce::Graphics& g);

    juce::WeakReference<SkinComp> comp;
    int lastType = -1;
    juce::Image maskImage;
    juce::Rectangle<int> paintArea;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SkinCompGUI)
};

/** The transparent holder of a skin control's input: it lies over the control's picture
    and places the control the skin control makes (a parameter slider, or a knob for a plain
    control) on its control area. It and its control are never drawn but take the mouse; a
    click on the holder outside its control goes no further. */
class SkinCompControll : public BoundDrivenComponent
{
public:
    explicit SkinCompControll (SkinComp& comp);
    ~SkinCompControll() override;

    void changeListenerCallback (juce::ChangeBroadcaster* source) override;
    double getScale() override { return SkinPlacement::scaleOf (comp.get()); }
    juce::Point<int> getOffset() override { return SkinPlacement::offsetOf (comp.get()); }
    void resized() override;

    /** The control inside; null for a control bound to nothing. */
    juce::Component* getControl() const noexcept { return control.get(); }

private:
    juce::WeakReference<SkinComp> comp;
    std::unique_ptr<juce::Component> control;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SkinCompControll)
};
