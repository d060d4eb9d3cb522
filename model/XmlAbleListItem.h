#pragma once

#include "model/ListItem.h"
#include "model/XmlAble.h"

/** A list item that also persists as XML. */
class XmlAbleListItem : public virtual ListItem,
                        public virtual XmlAble
{
public:
    ~XmlAbleListItem() override = default;
};
