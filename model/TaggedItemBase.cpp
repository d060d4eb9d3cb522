/*
 * Equality compares file and tag only, never the names.
 */
#include "model/TaggedItemBase.h"

bool TaggedItemBase::equals (const TaggedItemBase& other) const
{
    return getFile() == other.getFile() && getTag() == other.getTag();
}
