#include "model/OkCancelBox.h"

namespace
{
    /** Gives the keyboard to the alert box once it shows, so that Return and Escape answer
        it as its buttons would, wherever the pointer is. JUCE asks X for the focus as it
        opens the box, before the box is on the screen, and X refuses a window that is not
        yet shown; a window manager that gives no new window the focus itself (twm, the
        focus following the pointer) then leaves the keys with whatever lies under the
        pointer. Deletes itself with the box. */
    class FocusOnceShown final : private juce::ComponentListener
    {
    public:
        /** For the box that has just entered its modal state. */
        static void attachToModalBox()
        {
            if (auto* box = juce::Component::getCurrentlyModalComponent())
                box->addComponentListener (new FocusOnceShown());
        }

    private:
        // X shows the window (or raises it): it can take the focus now.
        void componentBroughtToFront (juce::Component& box) override
        {
            if (box.isShowing() && box.isCurrentlyModal() && ! box.hasKeyboardFocus (true))
                box.grabKeyboardFocus();
        }

        void componentBeingDeleted (juce::Component& box) override
        {
            box.removeComponentListener (this);
            delete this;
        }
    };

    class AlertWindowAnswerer : public OkCancelBox::Answerer
    {
    public:
        void ask (juce::MessageBoxIconType icon, const juce::String& title, const juce::String& message,
                  juce::Component* associated, OkCancelBox::Callback onAnswer) override
        {
            juce::AlertWindow::showOkCancelBox (icon, title, message, {}, {}, associated,
                                                juce::ModalCallbackFunction::create ([onAnswer] (int result)
                                                {
                                                    if (onAnswer)
                                                        onAnswer (result == 1);
                                                }));
            FocusOnceShown::attachToModalBox();
        }

        void tell (juce::MessageBoxIconType icon, const juce::String& title, const juce::String& message,
                   juce::Component* associated) override
        {
            juce::AlertWindow::showMessageBoxAsync (icon, title, message, {}, associated);
            FocusOnceShown::attachToModalBox();
        }
    };

    OkCancelBox::Answerer*& installedAnswerer()
    {
        static OkCancelBox::Answerer* answerer = nullptr;
        return answerer;
    }

    OkCancelBox::Answerer& currentAnswerer()
    {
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

OkCancelBox::ScopedAnswer::ScopedAnswer (bool a) : answer (a), previous (getAnswerer())
{
    setAnswerer (this);
}

OkCancelBox::ScopedAnswer::~ScopedAnswer()
{
    if (getAnswerer() == this)
        setAnswerer (previous);
}

void OkCancelBox::ScopedAnswer::ask (juce::MessageBoxIconType, const juce::String& title,
                                     const juce::String& message, juce::Component*, Callback onAnswer)
{
    titles.add (title);
    messages.add (message);

    if (onAnswer)
        onAnswer (answer);
}
