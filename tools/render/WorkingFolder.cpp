/*
 * Keeps command-line names exactly as typed and builds the text of messages from getcwd at the
 * moment of asking. The kernel resolves a relative name from the working folder it holds, while
 * messages show that folder's current path.
 */
#include "WorkingFolder.h"

#include <cerrno>
#include <climits>

#include <unistd.h>

namespace
{
    /** The working folder's path; empty where the kernel gives none, errno saying why. */
    juce::String workingPath()
    {
        char path[PATH_MAX];
        // getcwd fails, leaving errno for the caller, when the folder is deleted (ENOENT) or its
        // path does not fit PATH_MAX.
        return ::getcwd (path, sizeof (path)) != nullptr ? juce::String::fromUTF8 (path) : juce::String();
    }
}

juce::File WorkingFolder::given (const juce::String& name)
{
    return juce::File::createFileWithoutCheckingPath (name);
}

bool WorkingFolder::isRelative (const juce::File& file)
{
    const auto& path = file.getFullPathName();
    return path.isNotEmpty() && ! path.startsWithChar ('/');
}

juce::String WorkingFolder::shown (const juce::File& file)
{
    if (! isRelative (file))
        return file.getFullPathName();
    const auto folder = workingPath();
    return folder.isEmpty() ? file.getFullPathName() : juce::File::addTrailingSeparator (folder) + file.getFullPathName();
}

juce::String WorkingFolder::whyRelativeNamesLeadNowhere()
{
    // errno is read straight after the failed getcwd; only ENOENT, a deleted folder, gets a
    // reason.
    if (workingPath().isEmpty() && errno == ENOENT)
        return "the working folder (where etork-render was started) has been deleted; start it in a folder that "
               "exists, or give the full name";
    return {};
}
