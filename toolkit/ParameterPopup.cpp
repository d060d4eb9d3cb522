/*
 * Implements the floating parameter editor: the constructor builds name label, slider and expand
 * button and sizes the popup from measured text. The popup watches its owner component to drop a
 * typed value when the owner is deleted, and forwards lock and history lookups to that owner.
 * showFor reuses the popup already showing the same parameter or replaces the content.
 */
#include "toolkit/ParameterPopup.h"

#include "model/Parameter.h"
#include "model/VEXOHistory.h"
#include "toolkit/CompPopup.h"
#include "toolkit/TarnyLook.h"

namespace
{
    constexpr float nameWrapWidth = 250.0f;   // pixels; longer names take more lines
    constexpr int margin = 10;                // pixels beside the wider text

    // Measures text in the default font wrapped at wrapWidth; the value text gets a huge width so
    // it stays on one line.
    float textWidth (const juce::String& text, float wrapWidth)
    {
        juce::AttributedString s (text);
        s.setFont (juce::Font());
        s.setJustification (juce::Justification::left);
        juce::TextLayout layout;
        layout.createLayout (s, wrapWidth);
        return layout.getWidth();
    }
}

ParameterPopup::ParameterPopup (Parameter* p, juce::Component* o)
    : slider (p, {}, true), parameter (p)
{
    setOwner (o);
    slider.setIconName ({});   // no icon: the popup's slider opens no popup of its own

    addAndMakeVisible (slider);
    addAndMakeVisible (label);
    addAndMakeVisible (expandButton);

    if (p != nullptr)
        extraEditor.reset (p->createExpandedEditor());
    // The button starts disabled, so neither updateSize nor resized reserves its one-unit column.
    expandButton.setEnabled (false);

    // Hearing the label's mouse events lets a drag on the name move the popup's parent.
    label.addMouseListener (this, false);
    label.setJustificationType (juce::Justification::centred);
    expandButton.addListener (this);

    updateSize();
}

ParameterPopup::~ParameterPopup()
{
    setOwner (nullptr);
    expandButton.removeListener (this);
    label.removeMouseListener (this);
}

void ParameterPopup::setOwner (juce::Component* newOwner)
{
    // The listener moves from the old owner to the new one, so only the latest owner's deletion
    // affects the popup.
    if (auto* old = owner.get())
        old->removeComponentListener (this);
    owner = newOwner;
    if (newOwner != nullptr)
        newOwner->addComponentListener (this);
}

void ParameterPopup::componentBeingDeleted (juce::Component& c)
{
    if (&c != owner.get())
        return;

    // The popup fades out with its owner; a value typed now would be entered outside the
    // editor's lock and history.
    c.removeComponentListener (this);
    owner = nullptr;
    // Passing true discards the typed text instead of entering it.
    slider.hideEditor (true);
}

void ParameterPopup::showFor (Parameter* p, juce::Component* o, bool editText)
{
    if (p == nullptr)
        return;

    auto* shown = dynamic_cast<ParameterPopup*> (CompPopup::getInstance()->getContent());

    if (shown != nullptr && shown->slider.getParameter() == p)
    {
        // Edits made in it now belong to the editor of the new owner.
        shown->setOwner (o);
        CompPopup::showPopup (nullptr, o);
    }
    else
    {
        CompPopup::showPopup (std::make_unique<ParameterPopup> (p, o), o);
        // The new popup is fetched back from CompPopup, since the unique_ptr handed it over.
        shown = dynamic_cast<ParameterPopup*> (CompPopup::getInstance()->getContent());
    }

    if (editText && shown != nullptr)
    {
        shown->slider.showEditor();
        CompPopup::getInstance()->stopTimer();
    }
}

void ParameterPopup::updateSize()
{
    auto* p = parameter.get();
    const auto name = p != nullptr ? p->getDisplayName() : juce::String();
    const auto value = p != nullptr ? p->getTextForValue() : juce::String();

    label.setText (name, juce::dontSendNotification);
    // Example: a long name wrapped at 250 measures about 250, a value text 180 wide loses to it,
    // and the width becomes 250 + 10 = 260.
    const float widest = juce::jmax (textWidth (name, nameWrapWidth), textWidth (value, 1.0e7f));

    int width = (int) (widest + (float) margin);
    if (expandButton.isEnabled())
        width += TarnyLook::unitSize;

    // Two unit rows, label and slider; the expanded editor adds its height only while the button
    // is toggled on.
    int height = 2 * TarnyLook::unitSize;
    if (extraEditor != nullptr && expandButton.getToggleState())
        height += extraEditor->getHeight();

    setSize (width, height);
}

void ParameterPopup::resized()
{
    const int unit = TarnyLook::unitSize;
    // The label yields one unit at its right to the expand button only while that button is
    // enabled.
    const int e = expandButton.isEnabled() ? unit : 0;
    label.setBounds (0, 0, getWidth() - e, unit);
    expandButton.setBounds (label.getWidth(), label.getY(), unit, unit);
    slider.setBounds (0, label.getHeight(), getWidth(), unit);
    if (extraEditor != nullptr && expandButton.getToggleState())
        extraEditor->setBounds (0, slider.getBottom(), getWidth(), extraEditor->getHeight());
}

void ParameterPopup::mouseDown (const juce::MouseEvent& e)
{
    // Only presses on the name drag, and they move the parent the popup sits in.
    if (e.eventComponent == &label)
        if (auto* window = getParentComponent())
            dragger.startDraggingComponent (window, e.getEventRelativeTo (window));
}

void ParameterPopup::mouseDrag (const juce::MouseEvent& e)
{
    if (e.eventComponent == &label)
        if (auto* window = getParentComponent())
            dragger.dragComponent (window, e.getEventRelativeTo (window), nullptr);
}

void ParameterPopup::buttonClicked (juce::Button* b)
{
    if (b == &expandButton)
        updateSize();
}

juce::CriticalSection& ParameterPopup::getLock()
{
    // All three lookups go through the current owner, which is null once it was deleted.
    return LockSource::findProcessLock (owner.get());
}

std::unique_ptr<LockSource::HeldWork> ParameterPopup::holdSlowWork()
{
    return LockSource::holdSlowWorkAbove (owner.get());
}

VEXOHistory* ParameterPopup::getHistory()
{
    return VEXOHistory::findHistory (owner.get());
}
