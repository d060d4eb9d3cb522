/*
 * Renames the object to the text a label now shows, ignoring null labels.
 */
#include "model/NamableObject.h"

void NamableObject::labelTextChanged (juce::Label* label)
{
    if (label != nullptr)
        setName (label->getText (false));
}
