#pragma once

#include <juce_core/juce_core.h>

/** Where the maker's files lie on this machine, and which build this is.

    The common folder holds per-machine data (config.xml, factory presets, help files,
    text tables, skins); the user folder holds per-user data (default.xml, user presets).
    Nothing here creates anything on disk. */

/** "VEXO" below JUCE's commonApplicationDataDirectory (or below the overriding root). */
juce::File getCommonDataFolder();

/** "VEXO" below JUCE's userApplicationDataDirectory (or below the overriding root). */
juce::File getUserDataFolder();

/** The data folder of the product with this name: a child of the common data folder. */
juce::File getProductDataFolder (const juce::String& productName);

/** Points both data-folder roots somewhere else: the folders become root/"VEXO".
    Tests use it to keep every file they read or write inside temporary folders;
    two empty files restore JUCE's special locations. Safe to call from any thread. */
void setDataFolderRoots (const juce::File& commonRoot, const juce::File& userRoot);

/** Sets both data-folder roots for its lifetime and restores the previous ones after. */
class ScopedDataFolderRoots
{
public:
    ScopedDataFolderRoots (const juce::File& commonRoot, const juce::File& userRoot);
    ~ScopedDataFolderRoots();

    ScopedDataFolderRoots (const ScopedDataFolderRoots&) = delete;
    ScopedDataFolderRoots& operator= (const ScopedDataFolderRoots&) = delete;

private:
    juce::File previousCommon, previousUser;
};

/** The version text "1.9" read as a number. */
double getVersionNumber();

/** The version text itself. */
juce::String getVersionText();

/** The build time, milliseconds since 1 January 1970 UTC. */
juce::int64 getBuildTimeMs();

/** The source revision the build was made from. */
juce::String getRevisionText();

/** The revision, " built " and the build time in the machine's local time zone, as the
    about box shows it. */
juce::String getBuildString();
