#include "toolkit/IconButton.h"

#include "toolkit/SVGIcon.h"
#include "toolkit/TarnyLook.h"

IconButton::IconButton (const juce::String& id, const juce::String& name)
    : juce::ShapeButton (name.isNotEmpty() ? name : id,
                         TarnyLook::textColour, TarnyLook::lightColour, TarnyLook::blackColour),
      iconId (id)
{
    setIconShape();
    addListener (this);
    setMouseCursor (juce::MouseCursor::PointingHandCursor);
    setBufferedToImage (true);
}

IconButton::~IconButton()
{
    removeListener (this);
}

void IconButton::setIconShape()
{
    setShape (SVGIcon::getInstance()->sprites.getSpritePath (iconId), false, true, true);
}

void IconButton::setIcon (const juce::String& newIconId)
{
    if (newIconId == iconId)
        return;

    iconId = newIconId;
    setIconShape();
}

void IconButton::setActive (bool active)
{
    setInterceptsMouseClicks (active, active);
    setEnabled (active);
    setMouseCursor (active ? juce::MouseCursor::PointingHandCursor : juce::MouseCursor::NormalCursor);
    setAlpha (active ? 1.0f : 0.3f);
    buttonStateChanged (this);
}

void IconButton::setToggleStateAndRefresh (bool on)
{
    setToggleState (on, juce::dontSendNotification);
    buttonStateChanged (this);
}

void IconButton::paint (juce::Graphics& g)
{
    TarnyLook::fillRoundedBox (g, 0.0f, 0.0f, (float) getWidth(), (float) getHeight(), TarnyLook::getCornerSize());
    juce::ShapeButton::paint (g);
}

void IconButton::paintOverChildren (juce::Graphics& g)
{
    TarnyLook::drawBevel (g, juce::Colours::transparentWhite, 0.0f, 0.0f, (float) getWidth(), (float) getHeight(),
                          isDown() ? -10.0f : 10.0f, -1.0f);

    if (! isEnabled())
        g.fillAll (TarnyLook::shadeColour);
}

void IconButton::buttonClicked (juce::Button*)
{
}

void IconButton::buttonStateChanged (juce::Button*)
{
    setColours (getToggleState() ? TarnyLook::accentColour : TarnyLook::textColour,
                TarnyLook::lightColour, TarnyLook::accentColour);
    repaint();
}
