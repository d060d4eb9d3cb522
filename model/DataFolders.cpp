/*
 * Resolves where the maker's data lies: common and user folders below JUCE special locations or
 * below overriding roots kept under one shared lock, plus a shipped copy found beside the loaded
 * binary by walking the process's loaded objects. The fallback helpers prefer installed files over
 * shipped ones. Portable names turn files into "user/" or "common/" paths and back, so saved
 * states do not depend on where the folders lie. The scoped classes swap roots for their lifetime
 * and restore them, and the version helpers read the build macros.
 */
#include "model/DataFolders.h"

#include "BuildRevision.h"   // written by the build

#include <link.h>

#include <mutex>

namespace
{
    constexpr const char* makerFolderName = "VEXO";

    // Product construction may run on several threads at once (hosts describe plug-ins
    // in the background), so the overriding roots are read under a lock.
    struct Roots
    {
        std::mutex lock;
        juce::File common, user;
        std::optional<juce::File> shipped; // set by tests; unset: beside the binary
    };

    Roots& roots()
    {
        // A function-local static, so the lock and roots exist before any caller whatever the
        // order of static initialisation; its initialisation is itself thread-safe.
        static Roots r;
        return r;
    }

    // Copies the chosen root out under the lock and resolves it outside. An empty root, the
    // default or the result of passing empty files, falls back to the special location. The member
    // pointer lets both folder getters share this code.
    juce::File folderBelow (juce::File Roots::*which, juce::File::SpecialLocationType location)
    {
        juce::File root;
        {
            auto& r = roots();
            const std::lock_guard<std::mutex> guard (r.lock);
            root = r.*which;
        }
        if (root == juce::File())
            root = juce::File::getSpecialLocation (location);
        return root.getChildFile (makerFolderName);
    }
}

namespace
{
    struct CodeSearch
    {
        juce::uint64 address = 0;
        bool found = false;
        juce::String name;
    };

    // Callback for dl_iterate_phdr, run once per loaded object. Returning 1 stops the walk at the
    // first object with a PT_LOAD segment that contains the address. Segment start 0x1000 and size
    // 0x500 with address 0x1200 gives 0x200 < 0x500, a match; comparing the offset never forms
    // start plus size.
    int findObjectHoldingAddress (dl_phdr_info* info, size_t, void* data)
    {
        auto& search = *static_cast<CodeSearch*> (data);
        for (int i = 0; i < info->dlpi_phnum; ++i)
        {
            const auto& segment = info->dlpi_phdr[i];
            const auto start = (juce::uint64) (info->dlpi_addr + segment.p_vaddr);
            if (segment.p_type == PT_LOAD && search.address >= start && search.address - start < segment.p_memsz)
            {
                search.found = true;
                search.name = juce::CharPointer_UTF8 (info->dlpi_name != nullptr ? info->dlpi_name : "");
                return 1;
            }
        }
        return 0;
    }

    /** The shared object or program that holds this code: the plug-in's shared object
        inside its bundle, or the program itself (whose loader name is empty). */
    juce::File binaryHoldingThisCode()
    {
        CodeSearch search;
        // The address of a function in this file identifies the object this code was linked into:
        // the plug-in's shared object or the executable.
        search.address = (juce::uint64) reinterpret_cast<std::uintptr_t> (&findObjectHoldingAddress);
        dl_iterate_phdr (findObjectHoldingAddress, &search);
        if (! search.found)
            return {};
        // An empty loader name means the main program, which is resolved through the
        // /proc/self/exe link.
        if (search.name.isEmpty())
            return juce::File ("/proc/self/exe").getLinkedTarget();
        // A relative loader name is taken from the working directory; an absolute one stands as it
        // is, because getChildFile returns absolute paths unchanged.
        return juce::File::getCurrentWorkingDirectory().getChildFile (search.name);
    }
}

juce::File shippedCopyOf (const juce::File& file)
{
    const auto common = getCommonDataFolder();
    const auto shipped = getShippedDataFolder();
    // Example: with common folder C and shipped folder S, C/product/help.txt maps to
    // S/product/help.txt. Files outside C map to nothing.
    if (shipped == juce::File() || ! file.isAChildOf (common))
        return {};
    return shipped.getChildFile (file.getRelativePathFrom (common));
}

juce::File findShippedDataFolderFor (const juce::File& binary)
{
    if (binary == juce::File())
        return {};
    // The binary's own sibling "resources" is tried first; then the sibling "Resources" of the
    // folder the binary sits in.
    for (const auto& candidate : { binary.getSiblingFile ("resources"),
                                   binary.getParentDirectory().getSiblingFile ("Resources") })
        if (candidate.isDirectory())
            return candidate;
    return {};
}

juce::File getShippedDataFolder()
{
    {
        auto& r = roots();
        const std::lock_guard<std::mutex> guard (r.lock);
        // The test override wins even when it holds an empty file, which then means no shipped
        // folder.
        if (r.shipped.has_value())
            return *r.shipped;
    }
    // Where the binary lies does not change while it is loaded.
    static const juce::File besideBinary = findShippedDataFolderFor (binaryHoldingThisCode());
    return besideBinary;
}

juce::File withShippedFallback (const juce::File& file)
{
    if (file.existsAsFile())
        return file;
    const auto shipped = shippedCopyOf (file);
    return shipped.existsAsFile() ? shipped : file;
}

juce::File withShippedFallbackFolder (const juce::File& folder)
{
    // A folder that exists but holds nothing, hidden entries aside, counts as missing, so an empty
    // installed folder still yields the shipped content.
    if (folder.isDirectory() && juce::RangedDirectoryIterator (folder, false, "*", juce::File::findFilesAndDirectories
                                                                                   | juce::File::ignoreHiddenFiles)
                                        != juce::RangedDirectoryIterator())
        return folder;
    const auto shipped = shippedCopyOf (folder);
    return shipped.isDirectory() ? shipped : folder;
}

namespace
{
    constexpr const char* userPrefix = "user/";
    constexpr const char* commonPrefix = "common/";

    /** The path of `file` below `folder`; empty when it is not below. */
    juce::String pathBelow (const juce::File& file, const juce::File& folder)
    {
        if (folder == juce::File() || ! file.isAChildOf (folder))
            return {};
        return file.getRelativePathFrom (folder);
    }
}

juce::String portableNameOf (const juce::File& file)
{
    if (file == juce::File())
        return {};
    // The user folder is tried first. Files below either the common or the shipped folder get
    // "common/", so they read back through fileFromPortableName's shipped fallback.
    if (const auto below = pathBelow (file, getUserDataFolder()); below.isNotEmpty())
        return userPrefix + below;
    for (const auto& folder : { getCommonDataFolder(), getShippedDataFolder() })
        if (const auto below = pathBelow (file, folder); below.isNotEmpty())
            return commonPrefix + below;
    return file.getFullPathName();
}

juce::File fileFromPortableName (const juce::String& name)
{
    if (juce::File::isAbsolutePath (name))
        return juce::File (name);

    const bool user = name.startsWith (userPrefix);
    if (! user && ! name.startsWith (commonPrefix))
        return {};

    // Only names below the folder: nothing absolute, and no step out of it.
    const auto below = name.fromFirstOccurrenceOf ("/", false, false);
    // Example: "common/a/../b" has the steps a, .., b and is refused. "user/" leaves nothing below
    // and "common//x" starts with '/', so both are refused too.
    const auto steps = juce::StringArray::fromTokens (below, "/", {});
    if (below.isEmpty() || below.startsWithChar ('/') || steps.contains ("..") || steps.contains ("."))
        return {};

    if (user)
        return getUserDataFolder().getChildFile (below);
    // Only common names get the shipped fallback; user names never do.
    return withShippedFallback (getCommonDataFolder().getChildFile (below));
}

ScopedShippedDataFolder::ScopedShippedDataFolder (const juce::File& folder)
{
    auto& r = roots();
    const std::lock_guard<std::mutex> guard (r.lock);
    // Keeps the earlier override, possibly unset, so nested scopes restore each earlier setting
    // when they are destroyed in reverse order.
    previous = r.shipped;
    r.shipped = folder;
}

ScopedShippedDataFolder::~ScopedShippedDataFolder()
{
    auto& r = roots();
    const std::lock_guard<std::mutex> guard (r.lock);
    r.shipped = previous;
}

juce::File getCommonDataFolder()
{
    return folderBelow (&Roots::common, juce::File::commonApplicationDataDirectory);
}

juce::File getUserDataFolder()
{
    return folderBelow (&Roots::user, juce::File::userApplicationDataDirectory);
}

juce::File getProductDataFolder (const juce::String& productName)
{
    return getCommonDataFolder().getChildFile (productName);
}

void setDataFolderRoots (const juce::File& commonRoot, const juce::File& userRoot)
{
    auto& r = roots();
    const std::lock_guard<std::mutex> guard (r.lock);
    r.common = commonRoot;
    r.user = userRoot;
}

ScopedDataFolderRoots::ScopedDataFolderRoots (const juce::File& commonRoot, const juce::File& userRoot)
{
    auto& r = roots();
    const std::lock_guard<std::mutex> guard (r.lock);
    previousCommon = r.common;
    previousUser = r.user;
    r.common = commonRoot;
    r.user = userRoot;
}

ScopedDataFolderRoots::~ScopedDataFolderRoots()
{
    // Goes through the setter, which takes the lock.
    setDataFolderRoots (previousCommon, previousUser);
}

double getVersionNumber()
{
    // Presets store this number: it is the major and minor version alone (1.9 for 1.9.0).
    const auto parts = juce::StringArray::fromTokens (ETORK_BUILD_VERSION, ".", {});
    // A version without a dot gives an empty second part: "2" becomes "2.", which reads as 2.
    return (parts[0] + "." + parts[1]).getDoubleValue();
}

juce::String getVersionText()
{
    return ETORK_BUILD_VERSION;
}

juce::String getRevisionText()
{
    return ETORK_BUILD_REVISION;
}

juce::String getBuildString()
{
    return "revision " + getRevisionText();
}
