// The editor's keyboard commands.
#include "views/VEXOFrameGUI.h"

#include "frame/Product.h"
#include "frame/VEXOFrame.h"
#include "model/VEXOHistory.h"

namespace
{
    // The commands this editor registers; addEditorCommands adds each of them to commandList in
    // this order.
    const juce::CommandID editorCommands[] = {
        VEXOCommandIds::save, VEXOCommandIds::saveAs, VEXOCommandIds::open, VEXOCommandIds::newState,
        VEXOCommandIds::undo, VEXOCommandIds::redo, VEXOCommandIds::quit, VEXOCommandIds::preferences,
        VEXOCommandIds::toggleFullScreen
    };
}

void VEXOFrameGUI::addEditorCommands()
{
    for (auto id : editorCommands)
        commandList.add (id);
}

void VEXOFrameGUI::getCommandInfo (juce::CommandID commandID, juce::ApplicationCommandInfo& result)
{
    // Every command except undo and redo takes its info from fillCommandInfo; undo and redo are
    // built here because their text and active state depend on the current history.
    if (commandID != VEXOCommandIds::undo && commandID != VEXOCommandIds::redo)
    {
        fillCommandInfo (commandID, result);
        return;
    }

    const bool undo = commandID == VEXOCommandIds::undo;
    auto* history = getHistory();
    // With no history the text is just "undo: " or "redo: " and the command is inactive; otherwise
    // the step's description is appended.
    const auto text = undo ? "undo: " + (history != nullptr ? history->getUndoDescription() : juce::String())
                           : "redo: " + (history != nullptr ? history->getRedoDescription() : juce::String());
    result.setInfo (text, text, "edit", 0);
    // Undo defaults to Ctrl+Z and redo to Ctrl+Y; keyPressed matches against these same
    // keypresses.
    result.addDefaultKeypress (undo ? 'z' : 'y', juce::ModifierKeys::ctrlModifier);
    // Active only when a history exists and has a step in that direction.
    result.setActive (history != nullptr && (undo ? history->canUndo() : history->canRedo()));
}

bool VEXOFrameGUI::perform (const InvocationInfo& info)
{
    switch (info.commandID)
    {
        case VEXOCommandIds::save:
            // With no frame nothing is saved, but the command still counts as handled.
            if (auto* f = frame.get())
                f->exportState();
            return true;
        case VEXOCommandIds::saveAs:           return true;
        case VEXOCommandIds::open:             return true;
        case VEXOCommandIds::preferences:      return true;
        // A plug-in never quits its host: both reset, once the user agrees.
        case VEXOCommandIds::newState:
        case VEXOCommandIds::quit:
            if (auto* f = frame.get())
                f->askToReset();
            return true;
        case VEXOCommandIds::undo:             stepHistory (true); return true;
        case VEXOCommandIds::redo:             stepHistory (false); return true;
        case VEXOCommandIds::toggleFullScreen:
            if (auto* f = frame.get())
                f->toggleFullScreen();
            return true;
        // Ids not listed here go on to the next command target.
        default:                               return performOnNextTarget (info);
    }
}

bool VEXOFrameGUI::keyPressed (const juce::KeyPress& key)
{
    // Only the plug-in's own keys: save, open, new, quit, print and full screen are the
    // host's, and the editor leaves them to what holds it.
    for (auto id : { VEXOCommandIds::undo, VEXOCommandIds::redo })
    {
        juce::ApplicationCommandInfo info (id);
        // Rebuilt on each press, so the disabled flag reflects the history as it is now.
        getCommandInfo (id, info);
        if ((info.flags & juce::ApplicationCommandInfo::isDisabled) == 0 && info.defaultKeypresses.contains (key))
            return perform (InvocationInfo (id));
    }
    // Returning false lets the key pass on to whatever holds the editor.
    return false;
}

void VEXOFrameGUI::stepHistory (bool undo)
{
    // With no history nothing happens, yet perform still reports the command as handled.
    if (auto* history = getHistory())
    {
        // The change scope is held for the whole undo or redo call, so the history step runs
        // inside it.
        const ScopedChange change (static_cast<LockSource&> (*this));
        if (undo)
            history->undo();
        else
            history->redo();
    }
}

