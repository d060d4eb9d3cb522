#pragma once

#include <juce_core/juce_core.h>

/** The number of this process's threads named `name` now, as /proc lists them. */
inline int countThreadsNamed (const juce::String& name)
{
    int n = 0;
    for (const auto& task : juce::File ("/proc/self/task").findChildFiles (juce::File::findDirectories, false))
        if (task.getChildFile ("comm").loadFileAsString().trim() == name)
            ++n;
    return n;
}
