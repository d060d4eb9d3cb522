/*
 * Builds, recolours and paints the editor's tool button. The constructor takes the icon's path
 * from the sprite sheet and makes the button its own listener, so that each state change reaches
 * buttonStateChanged, which sets the shape's colours from the toggle state. setActive and
 * setToggleStateAndRefresh call buttonStateChanged themselves so that the colour follows at once.
 * Painting layers the rounded box and hover wash under the shape, and the bevel and the disabled
 * shade over it.
 */
#include "toolkit/IconButton.h"

#include "toolkit/SVGIcon.h"
#include "toolkit/TarnyLook.h"

IconButton::IconButton (const juce::String& id, const juce::String& name)
    : juce::ShapeButton (name.isNotEmpty() ? name : id,
                         TarnyLook::textColour, TarnyLook::textColour, TarnyLook::blackColour),
      iconId (id)
{
    setIconShape();
    // Listening to itself is the only way state changes reach the recolouring in
    // buttonStateChanged.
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
    // The button keeps its size (false), while the icon keeps its proportions and gets a drop
    // shadow.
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
    // An inactive button takes no clicks, so they reach whatever lies behind it.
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
    const float w = (float) getWidth(), h = (float) getHeight();
    TarnyLook::fillRoundedBox (g, 0.0f, 0.0f, w, h, TarnyLook::getCornerSize());
    // Under the mouse the box lights up as the sliders' do; a greyed icon would read as
    // a disabled one.
    if (isOver() && ! isDown() && isEnabled())
        TarnyLook::fillRoundedBox (g, TarnyLook::hoverColour, 0.0f, 0.0f, w, h, TarnyLook::getCornerSize());
    juce::ShapeButton::paint (g);
}

void IconButton::paintOverChildren (juce::Graphics& g)
{
    // The bevel's sign flips while pressed, so a pressed button looks sunk rather than raised.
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
    // Normal and over get the same colour, so hovering never tints the icon; only pressing shows
    // the accent.
    const auto normal = getToggleState() ? TarnyLook::accentColour : TarnyLook::textColour;
    setColours (normal, normal, TarnyLook::accentColour);
    repaint();
}
