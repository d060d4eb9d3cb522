#include "model/AsyncFileChooser.h"

#include "model/FocusOnceShown.h"

namespace
{
    /** The first of the component and its descendants, depth first, that `is` accepts. */
    template <typename Test>
    juce::Component* findWithin (juce::Component& c, Test is)
    {
        if (is (c))
            return &c;
        for (auto* child : c.getChildren())
            if (auto* found = findWithin (*child, is))
                return found;
        return nullptr;
    }

    /** Makes the file-name field of JUCE's own chooser the place its keys go, as in every
        file chooser: the window wants no keys itself (it would take them whenever it gains
        the focus), and the field comes first in its focus order. Escape in the field still
        cancels, as the Cancel button's shortcut does elsewhere (the field would keep it). */
    void leadKeysToNameField (juce::FileChooserDialogBox& box)
    {
        auto* browser = findWithin (box, [] (juce::Component& c) { return dynamic_cast<juce::FileBrowserComponent*> (&c) != nullptr; });
        auto* field = browser == nullptr ? nullptr : dynamic_cast<juce::TextEditor*> (findWithin (*browser, [browser] (juce::Component& c)
        {
            return c.getParentComponent() == browser && dynamic_cast<juce::TextEditor*> (&c) != nullptr;
        }));
        auto* cancel = dynamic_cast<juce::Button*> (findWithin (box, [] (juce::Component& c)
        {
            auto* button = dynamic_cast<juce::Button*> (&c);
            return button != nullptr && button->isRegisteredForShortcut (juce::KeyPress (juce::KeyPress::escapeKey));
        }));
        if (field == nullptr)
            return;

        field->setExplicitFocusOrder (1);
        field->onEscapeKey = [cancel = juce::Component::SafePointer<juce::Button> (cancel)]
        {
            if (cancel != nullptr)
                cancel->triggerClick();
        };
        box.setWantsKeyboardFocus (false);
    }

    class NativeChooser : public AsyncFileChooser::Answerer
    {
    public:
        void choose (const AsyncFileChooser::Request& request, AsyncFileChooser::Callback onChosen) override
        {
            // The chooser must outlive its dialog; it is released once the answer is in
            // (not from inside its own callback).
            auto* chooser = new juce::FileChooser (request.title, request.initial, request.patterns);

            int flags = juce::FileBrowserComponent::canSelectFiles
                      | (request.forSaving ? juce::FileBrowserComponent::saveMode : juce::FileBrowserComponent::openMode);
            if (request.warnAboutOverwriting)
                flags |= juce::FileBrowserComponent::warnAboutOverwriting;

            chooser->launchAsync (flags, [chooser, onChosen] (const juce::FileChooser& fc)
            {
                const auto chosen = fc.getResult();
                juce::MessageManager::callAsync ([chooser] { delete chooser; });
                if (onChosen)
                    onChosen (chosen);
            });

            // Without zenity or kdialog JUCE shows a chooser of its own.
            if (auto* box = dynamic_cast<juce::FileChooserDialogBox*> (juce::Component::getCurrentlyModalComponent()))
            {
                leadKeysToNameField (*box);
                FocusOnceShown::attachToModalDialog();
            }
        }
    };

    AsyncFileChooser::Answerer*& installedAnswerer()
    {
        static AsyncFileChooser::Answerer* answerer = nullptr;
        return answerer;
    }

    juce::ListenerList<AsyncFileChooser::Listener>& listeners()
    {
        static juce::ListenerList<AsyncFileChooser::Listener> list;
        return list;
    }
}

void AsyncFileChooser::ask (const Request& request, Callback onChosen)
{
    static NativeChooser native;
    auto* answerer = installedAnswerer();
    (answerer != nullptr ? *answerer : static_cast<Answerer&> (native)).choose (request, [onChosen] (const juce::File& chosen)
    {
        listeners().call ([] (Listener& l) { l.chooserClosed(); });
        if (onChosen)
            onChosen (chosen);
    });
}

void AsyncFileChooser::addListener (Listener* listener)
{
    listeners().add (listener);
}

void AsyncFileChooser::removeListener (Listener* listener)
{
    listeners().remove (listener);
}

void AsyncFileChooser::chooseFileToSave (const juce::String& title, const juce::File& initial,
                                         const juce::String& patterns, bool warnAboutOverwriting, Callback onChosen)
{
    ask ({ title, initial, patterns, true, warnAboutOverwriting }, std::move (onChosen));
}

void AsyncFileChooser::chooseFileToOpen (const juce::String& title, const juce::File& initial,
                                         const juce::String& patterns, Callback onChosen)
{
    ask ({ title, initial, patterns, false, false }, std::move (onChosen));
}

juce::File AsyncFileChooser::folderToStartIn (const juce::File& wanted)
{
    if (wanted.isDirectory() || wanted.createDirectory())
        return wanted;

    auto folder = wanted.getParentDirectory();
    while (! folder.isDirectory() && folder != folder.getParentDirectory())
        folder = folder.getParentDirectory();
    return folder;
}

void AsyncFileChooser::setAnswerer (Answerer* answerer)
{
    installedAnswerer() = answerer;
}

AsyncFileChooser::ScopedAnswer::ScopedAnswer (const juce::File& a) : answer (a)
{
    setAnswerer (this);
}

AsyncFileChooser::ScopedAnswer::~ScopedAnswer()
{
    if (installedAnswerer() == this)
        setAnswerer (nullptr);
}

void AsyncFileChooser::ScopedAnswer::choose (const Request& request, Callback onChosen)
{
    requests.push_back (request);
    if (onChosen)
        onChosen (answer);
}
