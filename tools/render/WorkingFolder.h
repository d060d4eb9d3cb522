#pragma once

#include <juce_core/juce_core.h>

/** Names given on the command line, and the working folder the relative ones lead from.

    A relative name is kept as given, and the kernel resolves it from the working folder
    itself, which it holds for the process, as it does for any other program: not from the
    folder's path, which may have changed since the start, or be gone with the folder. A
    name in a message shows the working folder's path before it, as it is when the message
    is made. */
namespace WorkingFolder
{
    /** A file named on the command line, its text kept as given for the kernel to resolve:
        "alias/../x.wav" leads where the link alias leads, as for every other program, not
        to "x.wav" as a path edited as text would. */
    juce::File given (const juce::String& name);

    /** True for a name that leads from the working folder (one that does not begin with "/"). */
    bool isRelative (const juce::File& file);

    /** A file's name as a message shows it: a relative name follows the working folder's path
        (where the folder has one). */
    juce::String shown (const juce::File& file);

    /** Why a relative name leads nowhere: the working folder has been deleted (the kernel
        still holds it, but nothing can be made in it, and its path is no longer anywhere).
        An empty text while the folder is there. */
    juce::String whyRelativeNamesLeadNowhere();
}
