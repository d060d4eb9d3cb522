#include "model/FocusOnceShown.h"

namespace
{
    /** Listens to the dialog until it goes, and deletes itself with it. */
    class Attachment final : private juce::ComponentListener
    {
    public:
        explicit Attachment (juce::Component& dialog) { dialog.addComponentListener (this); }

    private:
        // X shows the window (or raises it): it can take the focus now.
        void componentBroughtToFront (juce::Component& dialog) override
        {
            if (dialog.isShowing() && dialog.isCurrentlyModal() && ! dialog.hasKeyboardFocus (true))
                dialog.grabKeyboardFocus();
        }

        void componentBeingDeleted (juce::Component& dialog) override
        {
            dialog.removeComponentListener (this);
            delete this;
        }
    };
}

void FocusOnceShown::attachToModalDialog()
{
    if (auto* dialog = juce::Component::getCurrentlyModalComponent())
        new Attachment (*dialog);
}
