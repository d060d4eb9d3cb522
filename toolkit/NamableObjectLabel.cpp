/*
 * Binds a label to a weakly held namable object: the constructor subscribes to the object's change
 * messages and fills text and editability, every change message refreshes them, and the destructor
 * unsubscribes only while the object still exists.
 */
#include "toolkit/NamableObjectLabel.h"

NamableObjectLabel::NamableObjectLabel (NamableObject* o) : object (o)
{
    addListener (&forwarder);

    if (o != nullptr)
        o->addChangeListener (this);

    updateFromObject();
}

NamableObjectLabel::~NamableObjectLabel()
{
    removeListener (&forwarder);

    if (auto* o = object.get())
        o->removeChangeListener (this);
}

void NamableObjectLabel::visibilityChanged()
{
    juce::Label::visibilityChanged();

    auto* o = object.get();

    // The pending flag is cleared before the editor opens, so hiding and showing the label again
    // later does not reopen the editor.
    if (o != nullptr && isVisible() && o->isEditPending())
    {
        o->clearEditPending();
        grabKeyboardFocus();
        showEditor();
    }
}

void NamableObjectLabel::changeListenerCallback (juce::ChangeBroadcaster*)
{
    updateFromObject();
}

void NamableObjectLabel::updateFromObject()
{
    auto* o = object.get();

    // With the object gone the label keeps its last text but can no longer be edited.
    if (o == nullptr)
    {
        setEditable (false, false);
        return;
    }

    setText (o->getName(), juce::dontSendNotification);
    setEditable (false, ! o->isNameReadOnly());
}

void NamableObjectLabel::Forwarder::labelTextChanged (juce::Label* label)
{
    if (auto* o = owner.object.get())
        o->labelTextChanged (label);
}

void NamableObjectLabel::Forwarder::editorShown (juce::Label* label, juce::TextEditor& editor)
{
    if (auto* o = owner.object.get())
        o->editorShown (label, editor);
}

void NamableObjectLabel::Forwarder::editorHidden (juce::Label* label, juce::TextEditor& editor)
{
    if (auto* o = owner.object.get())
        o->editorHidden (label, editor);
}
