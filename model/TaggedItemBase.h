#pragma once

#include "model/IconSource.h"
#include "model/NamedObject.h"

#include <memory>

/** A small description handed out and accepted when things are dragged in the editor: the
    file it stands for, a tag saying what kind of thing it is, and a name. Two items are
    equal when file and tag are (the tag case-sensitively); the name takes no part. */
class TaggedItemBase : public virtual NamedObject,
                       public virtual DraggableObject
{
public:
    ~TaggedItemBase() override = default;

    juce::String getIconName() const override = 0;

    /** The kind of thing described (a preset list's type, an element's type name). */
    virtual juce::String getTag() const = 0;

    /** The file the item stands for. */
    virtual juce::File getFile() const = 0;

    /** A new copy, owned by the caller. */
    virtual std::unique_ptr<TaggedItemBase> clone() const = 0;

    virtual bool differs (const TaggedItemBase& other) const { return ! equals (other); }
    virtual bool equals (const TaggedItemBase& other) const;

private:
    JUCE_DECLARE_WEAK_REFERENCEABLE (TaggedItemBase)
};
