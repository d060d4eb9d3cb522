#pragma once

#include "model/TaggedItemBase.h"
#include "model/UISource.h"

/** An object that accepts tagged items dropped on it. */
class TaggedItemHandler : public UISource
{
public:
    ~TaggedItemHandler() override = default;

    /** No view unless a subclass makes one. */
    std::unique_ptr<juce::Component> createUI() override { return nullptr; }

    virtual bool canHandle (TaggedItemBase* item) = 0;
    virtual void handleTaggedItem (TaggedItemBase* item) = 0;

private:
    JUCE_DECLARE_WEAK_REFERENCEABLE (TaggedItemHandler)
};
