#pragma once

#include "model/AudioItem.h"
#include "model/AudioItemList.h"
#include "model/ListItemFactory.h"
#include "model/OwnedList.h"

#include <memory>

/** A mouse event on `on` for a press at `down` (that began on `pressed`, or on `on`). */
inline juce::MouseEvent rowMouse (juce::Component& on, juce::ModifierKeys mods, juce::Point<float> at,
                                  juce::Point<float> down, juce::Component* pressed = nullptr)
{
    const auto now = juce::Time::getCurrentTime();
    return juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), at, mods, 1.0f, 0.0f, 0.0f,
                             0.0f, 0.0f, &on, pressed != nullptr ? pressed : &on, now, down, now, 1, at != down);
}

/** A plain audio item for row tests. */
struct RowItem : AudioItem
{
    explicit RowItem (const juce::String& name) { setName (name); }
    void prepareToPlay (double) override {}
    void releaseResources() override {}
};

/** The list type this system never builds: it makes new items ("new") and copies. */
struct RowList : OwnedList<AudioItem>, AudioItemList, ListItemFactory
{
    RowList() { setItemFactory (this); }

    std::unique_ptr<ListItem> createListItem (const juce::XmlElement*) override
    {
        return std::make_unique<RowItem> ("new");
    }

    AudioItem* createItemFromXml (const juce::XmlElement& element, int index, VEXOHistory* history) override
    {
        auto item = std::make_unique<RowItem> (juce::String());
        item->readXml (element, XmlAble::preset, history);
        if (! item->moveTo (this, index, history))
            return nullptr;
        return item.release();
    }

    /** "a b c": the names in order. */
    juce::String names() const
    {
        juce::StringArray n;
        for (int i = 0; i < size(); ++i)
            n.add (dynamic_cast<NamedObject*> (getItem (i))->getName());
        return n.joinIntoString (" ");
    }
};
