#pragma once

#include "model/DataFolders.h"

#include <memory>

/** A fresh temporary folder holding the common and the user data-folder roots, pointed
    at for the object's lifetime and deleted after. Use one per test:

        TemporaryDataFolders folders;
        folders.common().getChildFile ("e-tork/help.txt").replaceWithText ("...");

    common() and user() are the "VEXO" folders the code sees; they are created. */
class TemporaryDataFolders
{
public:
    TemporaryDataFolders()
        // A random name: test processes run side by side and must never share a folder.
        : base (juce::File::getSpecialLocation (juce::File::tempDirectory)
                    .getChildFile ("etork-data-" + juce::Uuid().toString()))
    {
        base.createDirectory();
        scoped = std::make_unique<ScopedDataFolderRoots> (base.getChildFile ("common"), base.getChildFile ("user"));
        common().createDirectory();
        user().createDirectory();
    }

    ~TemporaryDataFolders()
    {
        scoped.reset();
        base.deleteRecursively();
    }

    TemporaryDataFolders (const TemporaryDataFolders&) = delete;
    TemporaryDataFolders& operator= (const TemporaryDataFolders&) = delete;

    juce::File common() const { return getCommonDataFolder(); }
    juce::File user() const { return getUserDataFolder(); }
    juce::File root() const { return base; }

    /** Writes a text file below `folder`, creating missing parent folders. */
    static juce::File write (const juce::File& folder, const juce::String& relativePath, const juce::String& text)
    {
        const auto file = folder.getChildFile (relativePath);
        file.getParentDirectory().createDirectory();
        file.replaceWithText (text, false, false, nullptr);
        return file;
    }

private:
    juce::File base;
    std::unique_ptr<ScopedDataFolderRoots> scoped;
};
