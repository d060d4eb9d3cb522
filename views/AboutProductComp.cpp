#include "views/AboutProductComp.h"

#include "frame/Product.h"
#include "frame/VEXOFrame.h"
#include "model/DataFolders.h"
#include "toolkit/TarnyLook.h"

namespace
{
    constexpr float scalePerPixel = 0.0028571428f;   // 1 / 350
    constexpr double textShare = 0.8;                // of the width and the height
    constexpr double allowedOverflow = 1.1;

    constexpr float veilAlpha = 0.9f;
    constexpr float panelShare = 0.6f;               // of the editor's width
    constexpr int maxPanelWidth = 560;
    constexpr float panelAspect = 250.0f / 350.0f;   // height : width

    void clearRequest (VEXOFrame* frame)
    {
        if (frame != nullptr)
            frame->setAboutRequested (false);
    }
}

AboutProductComp::AboutProductComp (Product* p)
    : product (p)
{
    setComponentID (componentID);
}

juce::AttributedString AboutProductComp::createText (float scale) const
{
    auto* p = product.get();
    const auto name = p != nullptr ? p->getName() : juce::String();
    const auto version = getVersionText();

    juce::AttributedString text;
    text.append ("Welcome to\n", juce::Font (14.0f * scale, juce::Font::plain));
    text.append (name + "\n", juce::Font (56.0f * scale, juce::Font::plain));
    text.append ("v" + version + "\n(" + getBuildString() + ")", juce::Font (10.0f * scale, juce::Font::plain));
    text.setColour (TarnyLook::textColour);
    text.setJustification (juce::Justification::centred);
    return text;
}

juce::TextLayout AboutProductComp::createTextLayout (float scale) const
{
    const auto maxWidth = (float) (getWidth() * textShare);
    const auto maxHeight = getHeight() * textShare;

    // Each rebuild divides the scale by how much too tall the text is; fonts stop
    // shrinking at JUCE's smallest height and an empty area never fits, so the number of
    // rebuilds is bounded.
    for (int rebuilds = 0;; ++rebuilds)
    {
        // Lines are laid out at the full width: the short version and revision lines leave
        // JUCE's balancing nothing to balance, and at the narrow widths it tries the line
        // break after the name falls onto a line of its own, a blank as tall as the name.
        juce::TextLayout layout;
        layout.createLayout (createText (scale), maxWidth);

        const auto ratio = (float) (layout.getHeight() / maxHeight);
        if (! (ratio > allowedOverflow) || ! std::isfinite (ratio) || rebuilds >= maxRebuilds)
            return layout;

        scale /= ratio;
    }
}

float AboutProductComp::getScale() const
{
    return (float) getWidth() * scalePerPixel;
}

void AboutProductComp::mouseUp (const juce::MouseEvent&)
{
    if (auto* p = product.get())
        clearRequest (p->getFrame());
}

void AboutProductComp::paint (juce::Graphics& g)
{
    const auto layout = createTextLayout (getScale());
    const auto w = (int) (getWidth() * textShare);
    const auto h = (int) (getHeight() * textShare);
    layout.draw (g, juce::Rectangle<int> ((getWidth() - w) / 2, (getHeight() - h) / 2, w, h).toFloat());
}

//==============================================================================
AboutBox::AboutBox (VEXOFrame& f)
    : frame (&f)
{
    if (auto* p = f.getProduct())
    {
        text = std::make_unique<AboutProductComp> (p);
        text->setMouseCursor (juce::MouseCursor::PointingHandCursor);   // a click closes
        addAndMakeVisible (*text);
    }
    setMouseCursor (juce::MouseCursor::PointingHandCursor);
}

AboutBox::~AboutBox() = default;

void AboutBox::mouseUp (const juce::MouseEvent&)
{
    clearRequest (frame.get());
}

void AboutBox::paint (juce::Graphics& g)
{
    g.fillAll (TarnyLook::darkColour.withAlpha (veilAlpha));

    if (text != nullptr)
    {
        const auto panel = text->getBounds().toFloat();
        TarnyLook::fillRoundedBox (g, TarnyLook::baseColour, panel.getX(), panel.getY(), panel.getWidth(),
                                   panel.getHeight(), -1.0f);
        TarnyLook::drawBevel (g, TarnyLook::baseColour, panel.getX(), panel.getY(), panel.getWidth(),
                              panel.getHeight(), 2.0f, -1.0f);
    }
}

void AboutBox::resized()
{
    if (text == nullptr)
        return;

    const int w = juce::jmin (maxPanelWidth, (int) ((float) getWidth() * panelShare));
    const int h = juce::jmin ((int) ((float) w * panelAspect), (int) ((float) getHeight() * textShare));
    text->setBounds (getLocalBounds().withSizeKeepingCentre (w, h));
}
