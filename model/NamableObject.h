#pragma once

#include "model/NamedObject.h"

#include <juce_gui_basics/juce_gui_basics.h>

/** A named object whose name can be edited in place by a label: the object listens to the
    label, so a committed edit renames it. */
class NamableObject : public juce::Label::Listener,
                      public virtual NamedObject
{
public:
    ~NamableObject() override = default;

    /** Renames the object to the label's committed text (not that of an editor still open). */
    void labelTextChanged (juce::Label* label) override;
    void editorShown (juce::Label*, juce::TextEditor&) override {}
    void editorHidden (juce::Label*, juce::TextEditor&) override {}

    virtual void setName (const juce::String& newName) = 0;
    virtual bool isNameReadOnly() const { return false; }

    /** While set, a name label that becomes visible opens its editor at once and clears it. */
    bool isEditPending() const { return editPending; }
    void clearEditPending() { editPending = false; }
    void setEditPending() { editPending = true; }

private:
    bool editPending = false;

    JUCE_DECLARE_WEAK_REFERENCEABLE (NamableObject)
};
