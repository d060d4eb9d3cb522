#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>

/** Asks the user an OK/Cancel question without a modal loop: the answer arrives later
    through a callback (true = OK). By default an asynchronous juce::AlertWindow asks;
    tests install an Answerer that replies at once (see ScopedAnswer). Callers must not
    assume the callback runs before ask returns, and must guard against their own deletion
    meanwhile (capture a SafePointer or WeakReference, not `this`). */
class OkCancelBox
{
public:
    using Callback = std::function<void (bool ok)>;

    /** Whatever puts the question to the user. */
    class Answerer
    {
    public:
        virtual ~Answerer() = default;
        virtual void ask (juce::MessageBoxIconType icon, const juce::String& title,
                          const juce::String& message, juce::Component* associated,
                          Callback onAnswer) = 0;

        /** A message with an OK button only; by default the question without a callback. */
        virtual void tell (juce::MessageBoxIconType icon, const juce::String& title,
                           const juce::String& message, juce::Component* associated)
        {
            ask (icon, title, message, associated, {});
        }
    };

    /** Puts the question through the installed answerer (the alert window by default). */
    static void ask (juce::MessageBoxIconType icon, const juce::String& title,
                     const juce::String& message, juce::Component* associated, Callback onAnswer);

    /** Tells the user something (a box with an OK button only) through the installed
        answerer; nothing waits for them to close it. */
    static void tell (juce::MessageBoxIconType icon, const juce::String& title,
                      const juce::String& message, juce::Component* associated);

    /** For a save whose chooser answered `chosen` and that writes `written` (the chosen name
        with ".xml" added): true at once when that is the file chosen (the chooser asked
        before replacing it) or no file yet; else the user is asked under `title` whether to
        replace it, and onAnswer gets the answer. */
    static void askBeforeReplacingAnother (const juce::File& chosen, const juce::File& written,
                                           const juce::String& title, Callback onAnswer);

    /** Replaces the answerer; null restores the alert window. The caller keeps ownership. */
    static void setAnswerer (Answerer* answerer);

    /** The installed answerer; null while the alert window asks. */
    static Answerer* getAnswerer();

    /** For tests: while it lives, every question is answered at once with a fixed answer,
        and the questions and messages told are recorded; the answerer it replaced returns
        when it goes. */
    class ScopedAnswer : public Answerer
    {
    public:
        explicit ScopedAnswer (bool answer);
        ~ScopedAnswer() override;

        void setAnswer (bool newAnswer) { answer = newAnswer; }

        void ask (juce::MessageBoxIconType icon, const juce::String& title,
                  const juce::String& message, juce::Component* associated,
                  Callback onAnswer) override;

        /** Titles and messages asked so far, in order. */
        juce::StringArray titles, messages;

    private:
        bool answer;
        Answerer* previous;
    };
};
