#include "model/AsyncMenu.h"

namespace
{
    class PopupMenuChooser : public AsyncMenu::Chooser
    {
    public:
        void show (const juce::PopupMenu& menu, const juce::PopupMenu::Options& options,
                   AsyncMenu::Callback onResult) override
        {
            // The window takes its own copy of the items, so a local copy may go at once.
            juce::PopupMenu shown (menu);
            shown.showMenuAsync (options, [onResult] (int result)
                                 {
                                     if (onResult)
                                         onResult (result);
                                 });
        }
    };

    AsyncMenu::Chooser*& installedChooser()
    {
        static AsyncMenu::Chooser* chooser = nullptr;
        return chooser;
    }
}

void AsyncMenu::show (const juce::PopupMenu& menu, const juce::PopupMenu::Options& options, Callback onResult)
{
    static PopupMenuChooser popupMenu;
    auto* chooser = installedChooser();
    (chooser != nullptr ? *chooser : static_cast<Chooser&> (popupMenu)).show (menu, options, std::move (onResult));
}

void AsyncMenu::showAtMouse (const juce::PopupMenu& menu, Callback onResult)
{
    show (menu, juce::PopupMenu::Options().withMousePosition(), std::move (onResult));
}

void AsyncMenu::setChooser (Chooser* chooser)
{
    installedChooser() = chooser;
}

AsyncMenu::Chooser* AsyncMenu::getChooser()
{
    return installedChooser();
}

std::vector<AsyncMenu::Item> AsyncMenu::describe (const juce::PopupMenu& menu)
{
    std::vector<Item> items;
    for (juce::PopupMenu::MenuItemIterator it (menu, false); it.next();)
    {
        const auto& item = it.getItem();
        items.push_back ({ item.text, item.itemID, item.isEnabled });
    }
    return items;
}

AsyncMenu::ScopedChoice::ScopedChoice (int r) : result (r), previous (getChooser())
{
    setChooser (this);
}

AsyncMenu::ScopedChoice::~ScopedChoice()
{
    if (getChooser() == this)
        setChooser (previous);
}

void AsyncMenu::ScopedChoice::show (const juce::PopupMenu& menu, const juce::PopupMenu::Options&, Callback onResult)
{
    menus.push_back (describe (menu));

    if (onResult)
        onResult (result);
}
