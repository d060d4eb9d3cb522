#pragma once

#include "model/NamableObject.h"

#include <juce_gui_basics/juce_gui_basics.h>

/** A label that shows and edits the name of one namable object, held weakly. A committed
    edit reaches the object's labelTextChanged (and so renames it) through a forwarder that
    checks the object still exists, since the object may be deleted before its label.
    Renaming the object elsewhere updates the label without a notification. Editable on
    double click only while the object's name is not read-only. */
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

    struct Forwarder : public juce::Label::Listener
    {
        explicit Forwarder (NamableObjectLabel& l) : owner (l) {}
        void labelTextChanged (juce::Label* label) override;
        void editorShown (juce::Label* label, juce::TextEditor& editor) override;
        void editorHidden (juce::Label* label, juce::TextEditor& editor) override;
        NamableObjectLabel& owner;
    };

    juce::WeakReference<NamableObject> object;
    Forwarder forwarder { *this };
};
