#include "toolkit/NamableObjectLabel.h"

NamableObjectLabel::NamableObjectLabel (NamableObject* o) : object (o)
{
    if (o != nullptr)
    {
        addListener (o);
        o->addChangeListener (this);
    }

    updateFromObject();
}

NamableObjectLabel::~NamableObjectLabel()
{
    if (auto* o = object.get())
    {
        o->removeChangeListener (this);
        removeListener (o);
    }
}

void NamableObjectLabel::visibilityChanged()
{
    juce::Label::visibilityChanged();

    auto* o = object.get();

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

    if (o == nullptr)
    {
        setEditable (false, false);
        return;
    }

    setText (o->getName(), juce::dontSendNotification);
    setEditable (false, ! o->isNameReadOnly());
}
