#pragma once

#include "toolkit/IconButton.h"
#include "toolkit/VEXOCommandTarget.h"

#include <memory>

class VEXOHistory;

/** The undo history's buttons in the toolbar: undo and redo, enabled while the history
    can undo or redo and telling in their tooltips what they would undo or redo, and
    "clear", which forgets the history after the user confirms.

    Undo, redo and clearing run under the processing lock found above the view, so none of
    them runs while the audio thread processes a block; the lock is not held while the user
    is asked. It is a command target for 200 (undo, Ctrl+Z) and 201 (redo, Ctrl+Y), which
    click the buttons.

    It follows the history's change messages and holds it weakly. Message thread only. */
class MiniHistoryGUI : public juce::Component,
                       public juce::ChangeListener,
                       public juce::Button::Listener,
                       public VEXOCommandTarget
{
public:
    static constexpr juce::CommandID undoCommand = 200;
    static constexpr juce::CommandID redoCommand = 201;
    /** The question asked before the undo history is lost. */
    static constexpr const char* clearQuestion = "after this you can not undo or redo anything! proceed?";

    explicit MiniHistoryGUI (VEXOHistory* history);
    ~MiniHistoryGUI() override;

    /** The width "clear" takes at the right of a row of the height. */
    static int getClearButtonWidth (int height) { return height * 3 / 2; }

    IconButton& getUndoButton() noexcept { return *undoButton; }
    IconButton& getRedoButton() noexcept { return *redoButton; }
    juce::TextButton& getClearButton() noexcept { return clearButton; }

    /** Wider than high: undo, redo and "clear" side by side, "clear" at most
        getClearButtonWidth wide and undo and redo sharing the rest. Otherwise stacked:
        redo, undo, "clear". */
    void resized() override;
    /** Enables the buttons and sets their tooltips from the history. */
    void changeListenerCallback (juce::ChangeBroadcaster*) override;
    void buttonClicked (juce::Button* button) override;

    /** None: the view hands no command on. */
    juce::ApplicationCommandTarget* getNextCommandTarget() override { return nullptr; }
    void getAllCommands (juce::Array<juce::CommandID>& commands) override;
    void getCommandInfo (juce::CommandID commandID, juce::ApplicationCommandInfo& result) override;
    /** 200 and 201 click undo or redo (later, and only while the button is enabled). */
    bool perform (const InvocationInfo& info) override;

private:
    void askToClear();
    /** Runs the history operation under the processing lock; nothing once the history is gone. */
    template <typename Operation> void runLocked (Operation&& operation);

    juce::WeakReference<VEXOHistory> history;
    std::unique_ptr<IconButton> undoButton;
    std::unique_ptr<IconButton> redoButton;
    juce::TextButton clearButton { "clear" };

    JUCE_DECLARE_WEAK_REFERENCEABLE (MiniHistoryGUI)
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MiniHistoryGUI)
};
