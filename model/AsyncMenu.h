#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <vector>

/** Shows a popup menu without a modal loop: the chosen item's id arrives later through a
    callback (0 when the menu is dismissed). By default the real juce::PopupMenu shows it;
    tests install a Chooser that picks at once (see ScopedChoice). Callers must not assume
    the callback runs before show returns, and must guard against their own deletion
    meanwhile (capture a WeakReference, not `this`). */
class AsyncMenu
{
public:
    using Callback = std::function<void (int result)>;

    /** Whatever shows the menu to the user. */
    class Chooser
    {
    public:
        virtual ~Chooser() = default;
        virtual void show (const juce::PopupMenu& menu, const juce::PopupMenu::Options& options,
                           Callback onResult) = 0;
    };

    /** Shows the menu through the installed chooser (the real popup menu by default). */
    static void show (const juce::PopupMenu& menu, const juce::PopupMenu::Options& options, Callback onResult);

    /** Shows the menu at the mouse position. */
    static void showAtMouse (const juce::PopupMenu& menu, Callback onResult);

    /** Replaces the chooser; null restores the popup menu. The caller keeps ownership. */
    static void setChooser (Chooser* chooser);

    /** The installed chooser; null while the popup menu shows. */
    static Chooser* getChooser();

    /** One top-level item of a menu as it was shown. */
    struct Item
    {
        juce::String text;
        int id = 0;
        bool enabled = false;
        bool operator== (const Item& other) const { return text == other.text && id == other.id && enabled == other.enabled; }
    };

    /** The top-level items of a menu, in order (separators and headers included, with id 0). */
    static std::vector<Item> describe (const juce::PopupMenu& menu);

    /** For tests: while it lives, every menu is answered at once with a fixed result, and
        the menus' items are recorded; the chooser it replaced returns when it goes. */
    class ScopedChoice : public Chooser
    {
    public:
        explicit ScopedChoice (int result);
        ~ScopedChoice() override;

        void setResult (int newResult) { result = newResult; }

        void show (const juce::PopupMenu& menu, const juce::PopupMenu::Options& options,
                   Callback onResult) override;

        /** The items of each menu shown so far, in order. */
        std::vector<std::vector<Item>> menus;

    private:
        int result;
        Chooser* previous;
    };
};
