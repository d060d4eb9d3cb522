#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

/** Asks the user for a file without a modal loop: the answer arrives later through a
    callback, an empty file when the user cancelled. By default a native juce::FileChooser
    asks; tests install an Answerer that replies at once (see ScopedAnswer). Callers must
    not assume the callback runs before the call returns, and must guard against their own
    deletion meanwhile (capture a WeakReference, not `this`). */
class AsyncFileChooser
{
public:
    using Callback = std::function<void (const juce::File& chosen)>;

    struct Request
    {
        juce::String title;
        juce::File initial;          // folder or file the chooser starts at
        juce::String patterns;       // e.g. "*.xml"
        bool forSaving = false;
        bool warnAboutOverwriting = false;
    };

    /** Whatever puts the question to the user. */
    class Answerer
    {
    public:
        virtual ~Answerer() = default;
        virtual void choose (const Request& request, Callback onChosen) = 0;
    };

    /** Asks for a file to write. */
    static void chooseFileToSave (const juce::String& title, const juce::File& initial,
                                  const juce::String& patterns, bool warnAboutOverwriting, Callback onChosen);

    /** Asks for an existing file to read. */
    static void chooseFileToOpen (const juce::String& title, const juce::File& initial,
                                  const juce::String& patterns, Callback onChosen);

    /** The folder a chooser should start in to show `wanted`: that folder, made when it is
        missing; where it cannot be made, the nearest of its parents that exists. Handed a
        folder that does not exist, the chooser would open its parent with the folder's
        name typed in as a file name. */
    static juce::File folderToStartIn (const juce::File& wanted);

    /** Told as a chooser closes, answered or cancelled, before the answer is acted on. */
    class Listener
    {
    public:
        virtual ~Listener() = default;
        virtual void chooserClosed() = 0;
    };

    static void addListener (Listener* listener);
    static void removeListener (Listener* listener);

    /** Replaces the answerer; null restores the native chooser. The caller keeps ownership. */
    static void setAnswerer (Answerer* answerer);

    /** For tests: while it lives, every request is answered at once with a fixed file (an
        empty one cancels), and the requests are recorded. */
    class ScopedAnswer : public Answerer
    {
    public:
        explicit ScopedAnswer (const juce::File& answer);
        ~ScopedAnswer() override;

        void setAnswer (const juce::File& newAnswer) { answer = newAnswer; }
        void choose (const Request& request, Callback onChosen) override;

        std::vector<Request> requests;

    private:
        juce::File answer;
    };

private:
    static void ask (const Request& request, Callback onChosen);
};
