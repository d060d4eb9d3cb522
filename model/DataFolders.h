#pragma once

#include <juce_core/juce_core.h>

#include <optional>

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

/** The copy of the common data folder that ships with the program, for a machine whose
    data folders hold none of the product's data: "resources" beside the binary holding this
    code (the LV2 bundle's shared object, etork-render), or the VST3 bundle's
    Contents/Resources. It mirrors the common data folder (e-tork/help.txt, e-tork/presets,
    e-tork/skins/default, ...). None when the binary has no such folder beside it. */
juce::File getShippedDataFolder();

/** The shipped data folder that belongs to a binary at `binary`: its sibling "resources", or
    the sibling "Resources" of its folder (a VST3 bundle's Contents); none when neither exists. */
juce::File findShippedDataFolderFor (const juce::File& binary);

/** Where `file`, a place below the common data folder, lies in the shipped data folder;
    none for other places or when nothing ships. */
juce::File shippedCopyOf (const juce::File& file);

/** `file` when it exists as a file; otherwise, when it lies below the common data folder, the
    file at the same place below the shipped data folder if that exists; otherwise `file`.
    So a file installed in the data folder always wins over the shipped one. */
juce::File withShippedFallback (const juce::File& file);

/** The same for a folder: `folder` when it exists and holds anything, else its shipped copy
    when that exists, else `folder`. */
juce::File withShippedFallbackFolder (const juce::File& folder);

/** How a saved state names `file`, the same on every machine wherever the plug-in lies:
    "user/" and the path below the user data folder; "common/" and the path below the common
    data folder, or below the shipped data folder (which stands in for it); otherwise the
    full path. */
juce::String portableNameOf (const juce::File& file);

/** The file a saved name names, in either form: a full path as it stands; "user/<path>"
    below the user data folder; "common/<path>" below the common data folder, or in the
    shipped data folder when no such file is installed (withShippedFallback). None for any
    other text or a path that leaves its folder. Callers still decide which places they
    accept. */
juce::File fileFromPortableName (const juce::String& name);

/** Points the shipped data folder somewhere else for its lifetime (tests) and restores the
    previous setting after; an empty file means "none". */
class ScopedShippedDataFolder
{
public:
    explicit ScopedShippedDataFolder (const juce::File& folder);
    ~ScopedShippedDataFolder();

    ScopedShippedDataFolder (const ScopedShippedDataFolder&) = delete;
    ScopedShippedDataFolder& operator= (const ScopedShippedDataFolder&) = delete;

private:
    std::optional<juce::File> previous;
};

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

/** The build's major and minor version as a number (1.9 for version 1.9.0): what presets
    store as their version. */
double getVersionNumber();

/** The build's whole version, "1.9.0", as the project names it. */
juce::String getVersionText();

/** The git revision the build was made from (a short hash), or "unknown" for a build made
    outside a git checkout. */
juce::String getRevisionText();

/** "revision " and the revision, as the about box shows it. */
juce::String getBuildString();
