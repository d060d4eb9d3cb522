/*
 * Places views of skin controls on the skin page: SkinPlacement gives each view its scale and
 * offset, SkinCompGUI paints a frame of the control's strip clipped to a rendered mask, and
 * SkinCompControll puts the control's input over it. Both follow their SkinComp by change messages
 * passed to BoundDrivenComponent, built on the control's graphic area. SkinCompGUI renders the
 * mask again only on a size change or a type change, and paint only reads it.
 */
#include "views/SkinCompGUI.h"

#include "frame/ProcessExit.h"
#include "frame/Skin.h"
#include "toolkit/TarnyLook.h"

#include <cmath>

double SkinPlacement::scaleOf (const SkinComp* comp)
{
    auto* skin = comp != nullptr ? comp->getSkin() : nullptr;
    // A skin that was never scaled holds −1; its page sets a scale before anything shows.
    return skin != nullptr && skin->getScale() > 0.0 ? skin->getScale() : 1.0;
}

juce::Point<int> SkinPlacement::offsetOf (const SkinComp* comp)
{
    auto* skin = comp != nullptr ? comp->getSkin() : nullptr;
    // A skin whose bounds start at (30, 40) gives an offset of (−30, −40), moving its corner to
    // the origin.
    return skin != nullptr ? -skin->boundsDriver.getBounds().getPosition() : juce::Point<int>();
}

namespace
{
    constexpr float readoutFontShare = 0.625f;
}

//==============================================================================
SkinCompGUI::SkinCompGUI (SkinComp& c)
    : BoundDrivenComponent (&c.getGraphicArea()), comp (&c)
{
    const auto name = c.getName();
    // The first letter is upper-cased: a control named "knob" gets the ID "Knob".
    setComponentID (name.substring (0, 1).toUpperCase() + name.substring (1));

    c.addChangeListener (this);
    changeListenerCallback (&c);

    // Declared opaque only with no clip and a gradient of 0 or below; in every other case what
    // lies beneath is painted too.
    setOpaque (c.getClip() == 0 && (double) c.gradient.getValue() <= 0.0);
    // Type 0 paints directly; every other type is kept in a cached image between repaints.
    setBufferedToImage (c.getType() != 0);
    lastType = -1; // the first change message renders the mask again
}

SkinCompGUI::~SkinCompGUI()
{
    if (auto* c = comp.get())
        c->removeChangeListener (this);
}

void SkinCompGUI::renderMask()
{
    // An empty view has no mask: the picture stays hidden until it has a size.
    if (auto* c = comp.get(); c != nullptr && getWidth() >= 1 && getHeight() >= 1)
    {
        // The mask covers the local bounds exactly, which paint checks before clipping to it.
        maskImage = c->renderOverlay (getLocalBounds());
        lastType = c->getType();
    }
}

void SkinCompGUI::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    // A size change renders through resized; here only a change of type renders again.
    if (auto* c = comp.get(); c != nullptr && lastType != c->getType())
        renderMask();

    BoundDrivenComponent::changeListenerCallback (source);
    repaint();
}

void SkinCompGUI::resized()
{
    renderMask();
}

SkinCompGUI::Frames SkinCompGUI::chooseFrames (double position, int type, bool interpolation)
{
    Frames f;
    // A switch shows frame 0 only at position 0 and frame 1 at every other position.
    if (type == 2)
        f.frame = position != 0.0 ? 1 : 0;
    else
        f.frame = (int) position;

    const auto fraction = (float) (position - f.frame);
    if (fraction != 0.0f && interpolation)
        f.nextOpacity = fraction;
    return f;
}

void SkinCompGUI::paint (juce::Graphics& g)
{
    auto* c = comp.get();
    if (c == nullptr || processexit::hasBegun())
        return;

    // A control shows as soon as its own strip is decoded; until then, the background
    // beneath it, or black before the background too.
    auto* skin = c->getSkin();
    const auto* picture = skin != nullptr ? skin->getPicture (c->getName()) : nullptr;
    if (picture == nullptr && (skin == nullptr || skin->getImages() == nullptr))
    {
        paintBackgroundBeneath (g);
        return;
    }

    // A mask of another size, stale or never rendered, means nothing is drawn until it is rendered
    // again.
    if (maskImage.getBounds() != getLocalBounds())
        return;

    const auto area = c->getGraphicArea().getBounds();
    const auto s = SkinPlacement::scaleOf (c);
    // Flooring the start and ceiling the end covers every pixel the scaled area touches: x 10,
    // width 15 and scale 1.5 give left 15, right ceil(37.5) = 38, width 23.
    const int left = (int) std::floor (s * area.getX()), top = (int) std::floor (s * area.getY());
    paintArea = { left, top,
                  (int) std::ceil (s * (area.getX() + area.getWidth())) - left,
                  (int) std::ceil (s * (area.getY() + area.getHeight())) - top };

    // The position is taken from the range start: a range starting at 1 and a position of 3 give
    // strip position 2.
    const auto frames = chooseFrames (c->getFramePosition() - c->getFrameRange().getStart(),
                                      c->getType(), (bool) c->interpolation.getValue());
    // The mask's alpha limits everything drawn after this, with no transform.
    g.reduceClipRegion (maskImage, {});

    // The strip may be decoded smaller than its file: its frames are the area times its scale.
    if (picture != nullptr)
    {
        const auto& strip = picture->image;
        const auto ps = picture->scale;
        // An area of 40 × 30 in a strip decoded at scale 0.5 reads source frames of 20 × 15; frame
        // 3 starts at round(3 × 30 × 0.5) = 45.
        const int w = juce::roundToInt (area.getWidth() * ps), h = juce::roundToInt (area.getHeight() * ps);
        const auto frameTop = [&] (int frame) { return juce::roundToInt (frame * area.getHeight() * ps); };
        g.drawImage (strip, 0, 0, paintArea.getWidth(), paintArea.getHeight(), 0, frameTop (frames.frame), w, h);

        if (frames.nextOpacity != 0.0f)
        {
            g.setOpacity (frames.nextOpacity);
            g.drawImage (strip, 0, 0, paintArea.getWidth(), paintArea.getHeight(), 0, frameTop (frames.frame + 1), w, h);
            // Opacity goes back to full so the readout is not faded with the next frame.
            g.setOpacity (1.0f);
        }
    }

    if (const auto& readout = c->getReadoutArea(); ! readout.isEmpty())
        drawReadout (g, c->getReadoutText(),
                     (readout.toDouble().translated (-area.getX(), -area.getY()) * s).toFloat());
}

void SkinCompGUI::drawReadout (juce::Graphics& g, const juce::String& text, juce::Rectangle<float> area)
{
    g.setColour (TarnyLook::textColour);
    // A readout area 16 high gets a font 10 high.
    g.setFont (juce::Font (area.getHeight() * readoutFontShare));
    g.drawText (text, area, juce::Justification::centred, false);
}

void SkinCompGUI::paintBackgroundBeneath (juce::Graphics& g)
{
    auto* c = comp.get();
    auto* skin = c != nullptr ? c->getSkin() : nullptr;
    const auto* background = skin != nullptr ? skin->getBackground() : nullptr;
    // Without a background or a parent of at least one pixel each way, the view shows plain black.
    if (background == nullptr || getParentWidth() < 1 || getParentHeight() < 1)
    {
        g.fillAll (juce::Colours::black);
        return;
    }

    // The page stretches the background over itself: this view's share of it.
    const auto& image = background->image;
    const auto sx = (double) image.getWidth() / getParentWidth(), sy = (double) image.getHeight() / getParentHeight();
    // Black first so transparent parts of the background show black.
    g.fillAll (juce::Colours::black);
    // With an image 800 wide over a parent 400 wide, sx is 2: a view at x 100 and 50 wide reads
    // the source from 200, 100 wide; the minimum of 1 keeps the source never empty.
    g.drawImage (image, 0, 0, getWidth(), getHeight(), juce::roundToInt (getX() * sx), juce::roundToInt (getY() * sy),
                 juce::jmax (1, juce::roundToInt (getWidth() * sx)), juce::jmax (1, juce::roundToInt (getHeight() * sy)));
}

//==============================================================================
SkinCompControll::SkinCompControll (SkinComp& c)
    : BoundDrivenComponent (&c.getGraphicArea()), comp (&c)
{
    // Alpha 0 keeps it and its control from being seen while they stay visible components that
    // still take the mouse.
    setAlpha (0.0f);
    c.addChangeListener (this);

    // The control decides whether it shows.
    if ((control = c.createControl()) != nullptr)
        addChildComponent (*control);

    changeListenerCallback (&c);
}

SkinCompControll::~SkinCompControll()
{
    if (auto* c = comp.get())
        c->removeChangeListener (this);
    control.reset();
}

void SkinCompControll::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    BoundDrivenComponent::changeListenerCallback (source);
    // Called directly because the graphic area's bounds may stay the same while the control area
    // changes.
    resized();
}

void SkinCompControll::resized()
{
    auto* c = comp.get();
    if (control == nullptr || c == nullptr)
        return;

    // Without its own control area the control fills the whole view.
    if (! (bool) c->useControlArea.getValue())
    {
        control->setBounds (getLocalBounds());
        return;
    }

    const auto graphic = c->getGraphicArea().getBounds();
    const auto own = c->getControlArea().getBounds();
    // The control area is placed relative to the graphic area, floored at the start and ceiled at
    // the end: graphic at (100, 100), control (110, 105, 20 × 10), scale 1.5 give left 15, top 7,
    // width ceil(45) − 15 = 30, height ceil(22.5) − 7 = 16.
    const int dx = own.getX() - graphic.getX(), dy = own.getY() - graphic.getY();
    const double s = getScale();
    const int left = (int) std::floor (s * dx), top = (int) std::floor (s * dy);
    control->setBounds (left, top,
                        (int) std::ceil (s * (own.getWidth() + dx)) - left,
                        (int) std::ceil (s * (own.getHeight() + dy)) - top);
}
