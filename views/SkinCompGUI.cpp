#include "views/SkinCompGUI.h"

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
    return skin != nullptr ? -skin->boundsDriver.getBounds().getPosition() : juce::Point<int>();
}

namespace
{
    constexpr float readoutFontShare = 0.625f;

    bool isLoaded (const SkinComp& comp)
    {
        auto* skin = comp.getSkin();
        return skin != nullptr && skin->getLoaderProgress() == 1.0;
    }
}

//==============================================================================
SkinCompGUI::SkinCompGUI (SkinComp& c)
    : BoundDrivenComponent (&c.getGraphicArea()), comp (&c)
{
    const auto name = c.getName();
    setComponentID (name.substring (0, 1).toUpperCase() + name.substring (1));

    c.addChangeListener (this);
    changeListenerCallback (&c);

    setOpaque (c.getClip() == 0 && (double) c.gradient.getValue() <= 0.0);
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
        maskImage = c->renderOverlay (getLocalBounds());
        lastType = c->getType();
    }
}

void SkinCompGUI::changeListenerCallback (juce::ChangeBroadcaster* source)
{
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
    if (c == nullptr)
        return;

    // The loader may still be writing the strip: only a finished skin's images are read.
    if (! isLoaded (*c))
    {
        g.fillAll (juce::Colours::black);
        return;
    }

    if (maskImage.getBounds() != getLocalBounds())
        return;

    const auto area = c->getGraphicArea().getBounds();
    const auto s = SkinPlacement::scaleOf (c);
    const int left = (int) std::floor (s * area.getX()), top = (int) std::floor (s * area.getY());
    paintArea = { left, top,
                  (int) std::ceil (s * (area.getX() + area.getWidth())) - left,
                  (int) std::ceil (s * (area.getY() + area.getHeight())) - top };

    const auto frames = chooseFrames (c->getFramePosition() - c->getFrameRange().getStart(),
                                      c->getType(), (bool) c->interpolation.getValue());
    const auto strip = c->loadImage();
    const int w = area.getWidth(), h = area.getHeight();

    g.reduceClipRegion (maskImage, {});
    g.drawImage (strip, 0, 0, paintArea.getWidth(), paintArea.getHeight(), 0, frames.frame * h, w, h);

    if (frames.nextOpacity != 0.0f)
    {
        g.setOpacity (frames.nextOpacity);
        g.drawImage (strip, 0, 0, paintArea.getWidth(), paintArea.getHeight(), 0, (frames.frame + 1) * h, w, h);
        g.setOpacity (1.0f);
    }

    if (const auto& readout = c->getReadoutArea(); ! readout.isEmpty())
        drawReadout (g, c->getReadoutText(),
                     (readout.toDouble().translated (-area.getX(), -area.getY()) * s).toFloat());
}

void SkinCompGUI::drawReadout (juce::Graphics& g, const juce::String& text, juce::Rectangle<float> area)
{
    g.setColour (TarnyLook::textColour);
    g.setFont (juce::Font (area.getHeight() * readoutFontShare));
    g.drawText (text, area, juce::Justification::centred, false);
}

//==============================================================================
SkinCompControll::SkinCompControll (SkinComp& c)
    : BoundDrivenComponent (&c.getGraphicArea()), comp (&c)
{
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
    resized();
}

void SkinCompControll::resized()
{
    auto* c = comp.get();
    if (control == nullptr || c == nullptr)
        return;

    if (! (bool) c->useControlArea.getValue())
    {
        control->setBounds (getLocalBounds());
        return;
    }

    const auto graphic = c->getGraphicArea().getBounds();
    const auto own = c->getControlArea().getBounds();
    const int dx = own.getX() - graphic.getX(), dy = own.getY() - graphic.getY();
    const double s = getScale();
    const int left = (int) std::floor (s * dx), top = (int) std::floor (s * dy);
    control->setBounds (left, top,
                        (int) std::ceil (s * (own.getWidth() + dx)) - left,
                        (int) std::ceil (s * (own.getHeight() + dy)) - top);
}
