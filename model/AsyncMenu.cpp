#include "model/AsyncMenu.h"

#include <memory>

namespace
{
    /** Holds back the click that closes a menu from everything beneath it. A press outside
        an open menu closes the menu at once, and JUCE then hands that same press, and its
        release, to the component under the pointer: the click that only meant to close the
        menu switched the control under it (or, on the control that opened the menu, opened
        it again). The guard is modal beneath the menu for as long as the menu is open; it
        stays so until the buttons that were down as the menu closed are up, or the next
        press comes, so the press and its release that closed the menu are blocked as
        clicks beside a dialog are. Deletes itself then. */
    class ClickGuard final : public juce::Component,
                             private juce::Timer
    {
    public:
        /** Lies beneath the menu about to show for as long as the returned hold lives: hand
            it to the menu's callback, which JUCE lets go of once the menu has closed (or at
            once, without calling it, when the menu has nothing to show). */
        static std::shared_ptr<void> whileMenuShows()
        {
            const juce::Component::SafePointer<ClickGuard> guard (new ClickGuard());
            guard->enterModalState (false, nullptr, true);
            return std::shared_ptr<void> (nullptr, [guard] (void*)
            {
                if (auto* g = guard.getComponent())
                    g->menuClosed();
            });
        }

        // JUCE asks the guard only once the menu has gone: a press now is a new click (the
        // release came before the poll saw it), which goes where it was aimed.
        void inputAttemptWhenModal() override { exitModalState (0); }

    private:
        static constexpr int pollMs = 10;

        // The menu has closed: the guard goes once no mouse button is down.
        void menuClosed()
        {
            if (isAnyButtonDown())
                startTimer (pollMs);
            else
                exitModalState (0);
        }

        // JUCE notes the buttons as it takes each X event in, before handing the event on:
        // once a release is noted, that release has been blocked.
        static bool isAnyButtonDown() { return juce::ModifierKeys::currentModifiers.isAnyMouseButtonDown(); }

        void timerCallback() override
        {
            if (! isAnyButtonDown())
            {
                stopTimer();
                exitModalState (0);
            }
        }
    };

    class PopupMenuChooser : public AsyncMenu::Chooser
    {
    public:
        void show (const juce::PopupMenu& menu, const juce::PopupMenu::Options& options,
                   AsyncMenu::Callback onResult) override
        {
            // The window takes its own copy of the items, so a local copy may go at once.
            juce::PopupMenu shown (menu);
            // The guard goes with the callback.
            shown.showMenuAsync (options, [onResult, guard = ClickGuard::whileMenuShows()] (int result)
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
