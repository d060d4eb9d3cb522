#include "model/DataFolders.h"

#include <mutex>

namespace
{
    constexpr const char* makerFolderName = "VEXO";
    constexpr const char* versionText = "1.9";
    constexpr const char* revisionText = "11caef1";
    constexpr juce::int64 buildTimeMs = 1495370610905; // 21 May 2017, 12:43:30.905 UTC

    // Product construction may run on several threads at once (hosts describe plug-ins
    // in the background), so the overriding roots are read under a lock.
    struct Roots
    {
        std::mutex lock;
        juce::File common, user;
    };

    Roots& roots()
    {
        static Roots r;
        return r;
    }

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
    setDataFolderRoots (previousCommon, previousUser);
}

double getVersionNumber()
{
    return juce::String (versionText).getDoubleValue();
}

juce::String getVersionText()
{
    return versionText;
}

juce::int64 getBuildTimeMs()
{
    return buildTimeMs;
}

juce::String getRevisionText()
{
    return revisionText;
}

juce::String getBuildString()
{
    return juce::String (revisionText) + " built "
         + juce::Time (buildTimeMs).formatted ("%A %d. %B %H:%M:%S");
}
