#pragma once

#include "model/SimpleNamableObject.h"
#include "model/TaggedItemBase.h"

/** The ordinary tagged item: a file, a tag and a name, shown with the "star" icon. */
class SimpleTaggedItem : public TaggedItemBase,
                         public SimpleNamableObject
{
public:
    SimpleTaggedItem (const juce::File& file, const juce::String& tag, const juce::String& name);
    ~SimpleTaggedItem() override = default;

    juce::String getIconName() const override { return "star"; }
    juce::String getTag() const override { return tag; }
    juce::File getFile() const override { return file; }
    std::unique_ptr<TaggedItemBase> clone() const override;

private:
    juce::String tag;
    juce::File file;
};
