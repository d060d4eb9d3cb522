#pragma once

#include "model/NamableObject.h"

#include <juce_gui_basics/juce_gui_basics.h>

/** A label that shows and edits the name of one namable object, held weakly. A committed
    edit renames the object (the object listens to the label); renaming the object elsewhere
    updates the label without a notification. Editable on double click only while the
    object's name is not read-only. */
class NamableObjectLabel : public juce::Label,
                           private juce::ChangeListener
{
public:
    explicit NamableObjectLabel (NamableObject* object);
    ~NamableObjectLabel() override;

    NamableObject* getObject() const { return object.get(); }

    /** Opens the editor at once when the object asks for an edit as the label appears. */
    void visibilityChanged() override;

private:
    void changeListenerCallback (juce::ChangeBroadcaster*) override;
    void updateFromObject();

    juce::WeakReference<NamableObject> object;
};
