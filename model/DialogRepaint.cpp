/*
 * Repaints each top-level desktop window, from the last index down, so areas a closed dialog
 * covered are drawn again.
 */
#include "model/DialogRepaint.h"

#include <juce_gui_basics/juce_gui_basics.h>

void repaintAfterDialogCloses()
{
    auto& desktop = juce::Desktop::getInstance();
    for (int i = desktop.getNumComponents(); --i >= 0;)
        if (auto* window = desktop.getComponent (i))
            window->repaint();
}
