/*
 * Puts OK/Cancel questions and plain messages through one process-wide answerer pointer. When none
 * is installed, a function-local AlertWindowAnswerer shows asynchronous JUCE alert windows and
 * turns the button result into a bool. A ScopedAnswer installs itself when built and restores the
 * answerer it found when destroyed; it answers at once and records what it was asked.
 * askBeforeReplacingAnother skips the question when no other file would be overwritten.
 */
#include "model/OkCancelBox.h"

#include "model/FocusOnceShown.h"

namespace
{
    class AlertWindowAnswerer : public OkCancelBox::Answerer
    {
    public:
        void ask (juce::MessageBoxIconType icon, const juce::String& title, const juce::String& message,
                  juce::Component* associated, OkCancelBox::Callback onAnswer) override
        {
            // Button result 1 is OK; Cancel or a dismissed box gives false.
            juce::AlertWindow::showOkCancelBox (icon, title, message, {}, {}, associated,
                                                juce::ModalCallbackFunction::create ([onAnswer] (int result)
                                                {
                                                    // tell's default passes an empty callback, so a box
                                                    // without one calls nothing.
                                                    if (onAnswer)
                                                        onAnswer (result == 1);
                                                }));
            FocusOnceShown::attachToModalDialog();
        }

        void tell (juce::MessageBoxIconType icon, const juce::String& title, const juce::String& message,
                   juce::Component* associated) override
        {
            juce::AlertWindow::showMessageBoxAsync (icon, title, message, {}, associated);
            FocusOnceShown::attachToModalDialog();
        }
    };

    OkCancelBox::Answerer*& installedAnswerer()
    {
        // A non-owning pointer, null until setAnswerer installs one.
        static OkCancelBox::Answerer* answerer = nullptr;
        return answerer;
    }

    OkCancelBox::Answerer& currentAnswerer()
    {
        // Built on first use and kept; used whenever the installed pointer is null.
        static AlertWindowAnswerer alertWindow;
        auto* answerer = installedAnswerer();
        return answerer != nullptr ? *answerer : static_cast<OkCancelBox::Answerer&> (alertWindow);
    }
}

void OkCancelBox::ask (juce::MessageBoxIconType icon, const juce::String& title,
                       const juce::String& message, juce::Component* associated, Callback onAnswer)
{
    currentAnswerer().ask (icon, title, message, associated, std::move (onAnswer));
}

void OkCancelBox::tell (juce::MessageBoxIconType icon, const juce::String& title,
                        const juce::String& message, juce::Component* associated)
{
    currentAnswerer().tell (icon, title, message, associated);
}

void OkCancelBox::askBeforeReplacingAnother (const juce::File& chosen, const juce::File& written,
                                             const juce::String& title, Callback onAnswer)
{
    // Here the callback runs before this function returns, unlike the asked path. Example: "song"
    // chosen, "song.xml" written and already on disk: the user is asked.
    if (written == chosen || ! written.exists())
        onAnswer (true);
    else
        ask (juce::MessageBoxIconType::WarningIcon, title,
             "\"" + written.getFileName() + "\" exists already. replace it?", nullptr, std::move (onAnswer));
}

void OkCancelBox::setAnswerer (Answerer* answerer)
{
    installedAnswerer() = answerer;
}

OkCancelBox::Answerer* OkCancelBox::getAnswerer()
{
    return installedAnswerer();
}

// The previous answerer is read before this one is installed, so nested ScopedAnswers unwind in
// reverse order.
OkCancelBox::ScopedAnswer::ScopedAnswer (bool a) : answer (a), previous (getAnswerer())
{
    setAnswerer (this);
}

OkCancelBox::ScopedAnswer::~ScopedAnswer()
{
    // Restores only while still installed; an answerer set after this one stays in place.
    if (getAnswerer() == this)
        setAnswerer (previous);
}

void OkCancelBox::ScopedAnswer::ask (juce::MessageBoxIconType, const juce::String& title,
                                     const juce::String& message, juce::Component*, Callback onAnswer)
{
    // Recorded even with an empty callback, so messages sent through tell are also listed.
    titles.add (title);
    messages.add (message);

    if (onAnswer)
        onAnswer (answer);
}
