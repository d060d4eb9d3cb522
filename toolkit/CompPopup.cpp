#include "toolkit/CompPopup.h"

#include "model/VEXOHistory.h"

namespace
{
    juce::ComponentAnimator& animator()
    {
        return juce::Desktop::getInstance().getAnimator();
    }

    // Without a display (tests, a host without a screen) the popup stays a plain component.
    bool hasDisplay()
    {
        return juce::Desktop::getInstance().getDisplays().getPrimaryDisplay() != nullptr;
    }
}

JUCE_IMPLEMENT_SINGLETON (CompPopup)

CompPopup::CompPopup()
{
    setAlpha (0.0f);
    setFocusContainerType (FocusContainerType::none);
    setInterceptsMouseClicks (false, false);
    setAlwaysOnTop (true);
}

CompPopup::~CompPopup()
{
    animator().removeChangeListener (this);
    stopTimer();
    clearSingletonInstance();

    if (content != nullptr)
    {
        content->removeComponentListener (this);
        content->removeMouseListener (this);
        content.reset();
    }

    if (auto* o = owner.get())
        o->removeComponentListener (this);

    owner = nullptr;
}

void CompPopup::showPopup (std::unique_ptr<juce::Component> newContent, juce::Component* newOwner)
{
    auto* popup = getInstance();

    if (newContent != nullptr)
    {
        if (popup->content != nullptr)
            popup->content->removeComponentListener (popup);

        popup->content = std::move (newContent);
        popup->content->setTopLeftPosition (0, 0);
        popup->addAndMakeVisible (*popup->content);
        popup->content->addComponentListener (popup);
    }

    if (newOwner != nullptr)
    {
        if (auto* previous = popup->owner.get())
            previous->removeComponentListener (popup);

        popup->owner = newOwner;
        newOwner->addComponentListener (popup);
    }

    popup->showUnderOwner();
}

void CompPopup::closePopup (int delayMs)
{
    auto* popup = getInstanceWithoutCreating();

    if (popup == nullptr)
        return;

    if (delayMs == 0)
        popup->fadeOut();
    else
        popup->startTimer (delayMs);
}

juce::Rectangle<int> CompPopup::getTargetBounds() const
{
    auto* o = owner.get();

    if (o == nullptr || content == nullptr)
        return {};

    const auto under = o->getScreenBounds();
    const auto area = o->getTopLevelComponent()->getScreenBounds();
    const int w = content->getWidth(), h = content->getHeight();

    juce::Rectangle<int> target (under.getX() + (under.getWidth() - w) / 2, under.getBottom(), w, h);

    if (target.getBottom() > area.getBottom() && under.getY() - h >= area.getY())
        target.setY (under.getY() - h);

    target.setX (juce::jmax (area.getX(), juce::jmin (target.getX(), area.getRight() - w)));
    return target;
}

void CompPopup::showUnderOwner()
{
    const auto target = getTargetBounds();

    // Placing needs a live owner: without one the popup stays as it is.
    if (target.isEmpty())
        return;

    if (getAlpha() == 0.0f)
        setBounds (target);

    setFocusContainerType (FocusContainerType::focusContainer);

    if (! isOnDesktop() && hasDisplay())
        addToDesktop (juce::ComponentPeer::windowIsTemporary);

    setInterceptsMouseClicks (true, true);
    stopTimer();
    content->addMouseListener (this, true);

    // Already shown or fading in there: carry on towards the shown alpha (a repeated show
    // in the middle of a fade-in must not stop it half way).
    if (animator().getComponentDestination (this) == target && targetAlpha != 0.0f)
    {
        if (isVisible())
            animator().animateComponent (this, target, targetAlpha, fadeMs, false, 0.0, 0.0);

        return;
    }

    targetAlpha = shownAlpha;
    animator().animateComponent (this, target, shownAlpha, fadeMs, false, 0.0, 0.0);
}

void CompPopup::fadeOut()
{
    setFocusContainerType (FocusContainerType::none);
    setInterceptsMouseClicks (false, false);

    if (targetAlpha == 0.0f)
        return;

    targetAlpha = 0.0f;
    animator().animateComponent (this, getBounds(), 0.0f, fadeMs, false, 0.0, 0.0);
    animator().addChangeListener (this);
}

void CompPopup::changeListenerCallback (juce::ChangeBroadcaster*)
{
    // The animator also reports other components and the start of our own fade: wait for
    // the end of ours, or a hidden popup would stay on the desktop and catch clicks.
    if (animator().isAnimating (this))
        return;

    if (targetAlpha == 0.0f && getAlpha() == 0.0f)
        setVisible (false);

    animator().removeChangeListener (this);
}

void CompPopup::timerCallback()
{
    fadeOut();
    stopTimer();
}

void CompPopup::mouseEnter (const juce::MouseEvent&)
{
    stopTimer();
}

void CompPopup::mouseExit (const juce::MouseEvent&)
{
    startTimer (1000);
}

void CompPopup::componentMovedOrResized (juce::Component& component, bool wasMoved, bool wasResized)
{
    if (&component == content.get() && wasResized)
        setSize (component.getWidth(), component.getHeight());

    if (&component == owner.get() && wasMoved && isVisible())
        showUnderOwner();
}

void CompPopup::componentBeingDeleted (juce::Component& component)
{
    // A popup whose owner is gone (the editor closed) must not stay on the screen.
    if (&component == owner.get())
    {
        owner = nullptr;
        fadeOut();
    }
}

void CompPopup::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colours::black);
}

juce::CriticalSection& CompPopup::getLock()
{
    return LockSource::findProcessLock (owner.get());
}

std::unique_ptr<LockSource::HeldWork> CompPopup::holdSlowWork()
{
    return LockSource::holdSlowWorkAbove (owner.get());
}

VEXOHistory* CompPopup::getHistory()
{
    auto* o = owner.get();
    return o != nullptr ? VEXOHistory::findHistory (o) : nullptr;
}
