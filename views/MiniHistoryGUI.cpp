#include "views/MiniHistoryGUI.h"

#include "model/LockSource.h"
#include "model/OkCancelBox.h"
#include "model/VEXOHistory.h"

MiniHistoryGUI::MiniHistoryGUI (VEXOHistory* h)
    : history (h)
{
    undoButton = std::make_unique<IconButton> ("leftComic");
    addAndMakeVisible (*undoButton);
    undoButton->addListener (this);
    undoButton->setComponentID ("UndoButton");

    redoButton = std::make_unique<IconButton> ("rightComic");
    addAndMakeVisible (*redoButton);
    redoButton->addListener (this);
    redoButton->setComponentID ("RedoButton");

    addAndMakeVisible (clearButton);
    clearButton.addListener (this);

    if (h != nullptr)
        h->addChangeListener (this);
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
        const int clear = juce::jmin (getClearButtonWidth (h), w / 2);
        const int half = (w - clear) / 2;
        undoButton->setBounds (0, 0, half, h);
        redoButton->setBounds (undoButton->getRight(), 0, half, h);
        clearButton.setBounds (w - clear, 0, clear, h);
    }
    else
    {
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
}

template <typename Operation>
void MiniHistoryGUI::runLocked (Operation&& operation)
{
    if (auto* h = history.get())
    {
        const juce::ScopedLock lock (LockSource::findProcessLock (this));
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
    juce::WeakReference<MiniHistoryGUI> self (this);
    OkCancelBox::ask (juce::MessageBoxIconType::InfoIcon, "clear history", clearQuestion, nullptr,
                      [self] (bool ok)
                      {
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
    return true;
}
