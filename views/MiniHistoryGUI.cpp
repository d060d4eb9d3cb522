/*
 * Shows undo, redo and clear buttons for one history and keeps them in step with it. The
 * constructor wires up the buttons, subscribes to the history and calls changeListenerCallback
 * once, so enabled states and tooltips are correct from the start. Button clicks, and commands 200
 * and 201 through triggerClick, reach the history only through runLocked, which holds a
 * LockSource::ScopedChange for the operation. Clearing first asks through OkCancelBox and, via a
 * weak reference, runs only if the view still exists and the user agreed.
 */
#include "views/MiniHistoryGUI.h"

#include "model/HelpCompSource.h"
#include "model/HelpRenderer.h"
#include "model/LockSource.h"
#include "model/OkCancelBox.h"
#include "model/VEXOHistory.h"
#include "views/StatusBar.h"

namespace
{
    /** Undo or redo: the status bar names the step it would take back or do again (its
        tooltip), where other buttons show their help entry; the help bubble still explains
        the button. */
    class StepButton : public IconButton,
                       public HelpCompSource
    {
    public:
        StepButton (const juce::String& iconName, const juce::String& nothingLeft)
            : IconButton (iconName), nothingText (nothingLeft)
        {
        }

        std::unique_ptr<juce::Component> createHelpComponent() override
        {
            return StatusBar::createHelpLine (getStepText());
        }

        void mouseEnter (const juce::MouseEvent& e) override
        {
            IconButton::mouseEnter (e);
            // Besides the button's own hover handling, entering it sends the step text to the help
            // display right away.
            HelpRenderer::showHelpFor (this, this, true);
        }

        /** The tooltip, or what it means while there is no step. */
        juce::String getStepText()
        {
            const auto text = getTooltip();
            // changeListenerCallback sets tooltips like "undo: " plus the description. "undo: "
            // alone has nothing after the colon and yields the nothing-left text, while "undo:
            // move knob" is returned whole.
            return text.fromFirstOccurrenceOf (":", false, false).trim().isEmpty() ? nothingText : text;
        }

    private:
        juce::String nothingText;
    };
}

MiniHistoryGUI::MiniHistoryGUI (VEXOHistory* h)
    : history (h)
{
    undoButton = std::make_unique<StepButton> ("leftComic", "nothing to undo");
    addAndMakeVisible (*undoButton);
    undoButton->addListener (this);
    undoButton->setComponentID ("UndoButton");

    redoButton = std::make_unique<StepButton> ("rightComic", "nothing to redo");
    addAndMakeVisible (*redoButton);
    redoButton->addListener (this);
    redoButton->setComponentID ("RedoButton");

    addAndMakeVisible (clearButton);
    clearButton.addListener (this);

    if (h != nullptr)
        h->addChangeListener (this);
    // With a null history, this first call leaves both buttons disabled and their tooltips empty
    // after the colon.
    changeListenerCallback (nullptr);
}

MiniHistoryGUI::~MiniHistoryGUI()
{
    if (auto* h = history.get())
        h->removeChangeListener (this);
}

void MiniHistoryGUI::resized()
{
    const int w = getWidth(), h = getHeight();
    if (w > h)
    {
        // Example: w 100, h 20 gives clear = min (30, 50) = 30 and half = 35, so undo spans 0–35,
        // redo 35–70 and clear 70–100.
        const int clear = juce::jmin (getClearButtonWidth (h), w / 2);
        const int half = (w - clear) / 2;
        undoButton->setBounds (0, 0, half, h);
        redoButton->setBounds (undoButton->getRight(), 0, half, h);
        clearButton.setBounds (w - clear, 0, clear, h);
    }
    else
    {
        // Stacked, each button gets a third of the height and clear takes the remainder; h 31
        // gives 10, 10 and 11.
        const int third = h / 3;
        redoButton->setBounds (0, 0, w, third);
        undoButton->setBounds (0, redoButton->getBottom(), w, third);
        clearButton.setBounds (0, undoButton->getBottom(), w, h - undoButton->getBottom());
    }
}

void MiniHistoryGUI::changeListenerCallback (juce::ChangeBroadcaster*)
{
    auto* h = history.get();
    undoButton->setEnabled (h != nullptr && h->canUndo());
    undoButton->setTooltip ("undo: " + (h != nullptr ? h->getUndoDescription() : juce::String()));
    redoButton->setEnabled (h != nullptr && h->canRedo());
    redoButton->setTooltip ("redo: " + (h != nullptr ? h->getRedoDescription() : juce::String()));

    // The step under the mouse changed with the history: the status bar follows at once.
    for (auto* button : { undoButton.get(), redoButton.get() })
        if (button->isMouseOver())
            HelpRenderer::showHelpFor (dynamic_cast<HelpCompSource*> (button), button, false);
}

template <typename Operation>
void MiniHistoryGUI::runLocked (Operation&& operation)
{
    if (auto* h = history.get())
    {
        // The change is held for the whole operation and released on return. Nothing runs once the
        // history is gone.
        const LockSource::ScopedChange change (this);
        operation (*h);
    }
}

void MiniHistoryGUI::buttonClicked (juce::Button* button)
{
    if (button == undoButton.get())
        runLocked ([] (VEXOHistory& h) { h.undo(); });
    else if (button == redoButton.get())
        runLocked ([] (VEXOHistory& h) { h.redo(); });
    else if (button == &clearButton)
        askToClear();
}

void MiniHistoryGUI::askToClear()
{
    // The answer arrives later, by which time the view may have been deleted; the weak reference
    // then reads null.
    juce::WeakReference<MiniHistoryGUI> self (this);
    OkCancelBox::ask (juce::MessageBoxIconType::InfoIcon, "clear history", clearQuestion, nullptr,
                      [self] (bool ok)
                      {
                          // Cancelling, or a view deleted before the answer, leaves the history
                          // untouched.
                          if (auto* view = self.get())
                              if (ok)
                                  view->runLocked ([] (VEXOHistory& h) { h.clearHistory(); });
                      });
}

void MiniHistoryGUI::getAllCommands (juce::Array<juce::CommandID>& commands)
{
    commands.add (undoCommand, redoCommand);
}

void MiniHistoryGUI::getCommandInfo (juce::CommandID commandID, juce::ApplicationCommandInfo& result)
{
    if (commandID != undoCommand && commandID != redoCommand)
        return;

    const bool undo = commandID == undoCommand;
    result.setInfo (undo ? "undo" : "redo", undo ? "undo last action" : "redo last action", "edit", 0);
    result.setActive (true);
    // Only the key code is taken from the description; the Ctrl modifier is added explicitly.
    const auto key = juce::KeyPress::createFromDescription (undo ? "CTRL + Z" : "CTRL + Y");
    result.addDefaultKeypress (key.getKeyCode(), juce::ModifierKeys::ctrlModifier);
}

bool MiniHistoryGUI::perform (const InvocationInfo& info)
{
    if (info.commandID == undoCommand)
        undoButton->triggerClick();
    else if (info.commandID == redoCommand)
        redoButton->triggerClick();
    else
        return false;
    // Reports the command as handled even though the click itself may happen later.
    return true;
}
