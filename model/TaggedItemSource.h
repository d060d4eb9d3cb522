#pragma once

#include "model/TaggedItemBase.h"

/** An object that can describe itself as a tagged item for a drag. */
class TaggedItemSource
{
public:
    virtual ~TaggedItemSource() = default;

    /** A new item describing the source, owned by the caller; null when there is nothing to
        describe (or the user cancelled), in which case nothing is dragged. */
    virtual std::unique_ptr<TaggedItemBase> createTaggedItem() = 0;

private:
    JUCE_DECLARE_WEAK_REFERENCEABLE (TaggedItemSource)
};
