#include "model/AsyncFileChooser.h"

namespace
{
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
        }
    };

    AsyncFileChooser::Answerer*& installedAnswerer()
    {
        static AsyncFileChooser::Answerer* answerer = nullptr;
        return answerer;
    }
}

void AsyncFileChooser::ask (const Request& request, Callback onChosen)
{
    static NativeChooser native;
    auto* answerer = installedAnswerer();
    (answerer != nullptr ? *answerer : static_cast<Answerer&> (native)).choose (request, std::move (onChosen));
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
