/*
 * Builds the ordinary tagged item, and clones it with the same file, tag and name.
 */
#include "model/SimpleTaggedItem.h"

SimpleTaggedItem::SimpleTaggedItem (const juce::File& f, const juce::String& t, const juce::String& name)
{
    // Qualified call with notifyAlways false, so an empty name sends no change message.
    SimpleNamableObject::setName (name, false);
    tag = t;
    file = f;
}

std::unique_ptr<TaggedItemBase> SimpleTaggedItem::clone() const
{
    return std::make_unique<SimpleTaggedItem> (file, tag, getName());
}
