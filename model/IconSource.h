#pragma once

#include <juce_core/juce_core.h>

/** An object that names its icon in the icon sheet. */
class IconSource
{
public:
    virtual ~IconSource() = default;

    /** The id of the object's icon in the icon sheet. */
    virtual juce::String getIconName() const = 0;
};

/** An object that can be dragged inside the editor; shown by its icon while dragged. */
class DraggableObject : public IconSource
{
public:
    ~DraggableObject() override = default;
};
