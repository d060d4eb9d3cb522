#pragma once

#include "frame/TemporaryDataFolders.h"
#include "model/PresetList.h"
#include "model/VEXOHistory.h"

#include <gtest/gtest.h>

#include <map>

/** A product stand-in: its state is a few named values; its presets carry them as
    attributes, and applying a preset sets them, as one undo step when a history is given. */
class FakeProduct : public PresetSource,
                    public PresetListListener
{
public:
    using State = std::map<juce::String, juce::String>;

    juce::String getName() const { return "e-tork"; }

    std::unique_ptr<Preset> createPreset (PresetListBase*, int) override
    {
        auto preset = std::make_unique<Preset> (getName(), 1.9);
        for (const auto& [key, value] : state)
            preset->setAttribute (key, value);
        return preset;
    }

    void loadPreset (PresetListBase*, const juce::XmlElement* element, VEXOHistory* history, int mode) override
    {
        ++loads;
        lastMode = mode;
        lastHistory = history;
        State next = state; // values the preset lacks stay as they are
        for (int i = 0; i < element->getNumAttributes(); ++i)
            if (! reserved.contains (element->getAttributeName (i)))
                next[element->getAttributeName (i)] = element->getAttributeValue (i);

        if (history != nullptr)
            history->perform (new SetState (*this, next));
        else
            state = next;
    }

    State state { { "gain", "0" }, { "mode", "classic" } };
    int loads = 0;
    int lastMode = -1;
    VEXOHistory* lastHistory = nullptr;

private:
    struct SetState : juce::UndoableAction
    {
        SetState (FakeProduct& p, State s) : product (p), next (std::move (s)), previous (p.state) {}
        bool perform() override { product.state = next; return true; }
        bool undo() override { product.state = previous; return true; }
        FakeProduct& product;
        State next, previous;
    };

    const juce::StringArray reserved { "type", "version", "name", "presetName", "id", "time" };
};

/** Factory and user preset folders of "e-tork" in temporary data folders, a product
    stand-in and its list. */
struct PresetListFixture : ::testing::Test
{
    TemporaryDataFolders folders;
    FakeProduct product;
    PresetList<Preset> list { product };

    juce::File factory() const { return list.getFactoryFolder(); }
    juce::File user() const { return list.getUserFolder(); }

    /** Writes a preset of the list's type with the given state attributes. */
    static juce::File writePreset (const juce::File& folder, const juce::String& relativePath,
                                   const juce::String& presetName, const FakeProduct::State& state,
                                   const juce::String& type = "e-tork")
    {
        juce::XmlElement root ("preset");
        root.setAttribute ("type", type);
        root.setAttribute ("version", "1.9");
        for (const auto& [key, value] : state)
            root.setAttribute (key, value);
        if (presetName.isNotEmpty())
            root.setAttribute ("presetName", presetName);
        return TemporaryDataFolders::write (folder, relativePath, root.toString());
    }
};

/** A popup menu read back: text, id, enablement, icon name and sub-menu of each item. */
struct MenuEntry
{
    juce::String text;
    int id = 0;
    bool enabled = false;
    juce::String icon;
    std::vector<MenuEntry> children;
};

inline std::vector<MenuEntry> describeMenu (const juce::PopupMenu& menu)
{
    std::vector<MenuEntry> entries;
    for (juce::PopupMenu::MenuItemIterator it (menu, false); it.next();)
    {
        const auto& item = it.getItem();
        MenuEntry entry { item.text, item.itemID, item.isEnabled,
                          item.image != nullptr ? item.image->getName() : juce::String(), {} };
        if (item.subMenu != nullptr)
            entry.children = describeMenu (*item.subMenu);
        entries.push_back (std::move (entry));
    }
    return entries;
}

/** Every item with an icon, anywhere in the menu (sub-menu entries excluded). */
inline std::vector<MenuEntry> markedItems (const std::vector<MenuEntry>& entries)
{
    std::vector<MenuEntry> marked;
    for (const auto& e : entries)
    {
        if (e.id != 0 && e.icon.isNotEmpty())
            marked.push_back (e);
        for (const auto& m : markedItems (e.children))
            marked.push_back (m);
    }
    return marked;
}
