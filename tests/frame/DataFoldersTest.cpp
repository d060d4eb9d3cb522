#include "frame/TemporaryDataFolders.h"

#include <gtest/gtest.h>


TEST (DataFolders, theMakerFolderLiesBelowJuceSpecialLocationsByDefault)
{
    EXPECT_EQ (getCommonDataFolder(),
               juce::File::getSpecialLocation (juce::File::commonApplicationDataDirectory).getChildFile ("VEXO"));
    EXPECT_EQ (getUserDataFolder(),
               juce::File::getSpecialLocation (juce::File::userApplicationDataDirectory).getChildFile ("VEXO"));
}

TEST (DataFolders, theRootSettingMovesBothFoldersAndIsUndoneAfterwards)
{
    const auto before = getCommonDataFolder();
    const auto beforeUser = getUserDataFolder();
    {
        const auto tmp = juce::File::getSpecialLocation (juce::File::tempDirectory);
        ScopedDataFolderRoots scoped (tmp.getChildFile ("c"), tmp.getChildFile ("u"));
        EXPECT_EQ (getCommonDataFolder(), tmp.getChildFile ("c/VEXO"));
        EXPECT_EQ (getUserDataFolder(), tmp.getChildFile ("u/VEXO"));
    }
    EXPECT_EQ (getCommonDataFolder(), before);
    EXPECT_EQ (getUserDataFolder(), beforeUser);
}

TEST (DataFolders, productFolderIsAChildOfTheCommonFolderAndIsNotCreated)
{
    TemporaryDataFolders folders;
    const auto product = getProductDataFolder ("e-tork");
    EXPECT_EQ (product, folders.common().getChildFile ("e-tork"));
    EXPECT_FALSE (product.exists());
}

TEST (VersionRecord, namesThisBuildsVersionAndTheRevisionOfItsSources)
{
    EXPECT_EQ (getVersionText(), ETORK_PROJECT_VERSION);
    EXPECT_DOUBLE_EQ (getVersionNumber(), 1.9) << "presets store the major and minor version";

    // The revision of the checkout the build was made from, as git names it; "unknown"
    // only outside a checkout.
    juce::ChildProcess git;
    juce::String head;
    if (git.start (juce::StringArray { "git", "-C", ETORK_TEST_SOURCE_DIR, "rev-parse", "--short=7", "HEAD" }))
    {
        head = git.readAllProcessOutput().trim();
        if (git.getExitCode() != 0)
            head = {};
    }
    if (head.isEmpty())
        EXPECT_EQ (getRevisionText(), "unknown");
    else
        EXPECT_EQ (getRevisionText(), head) << "rebuild after a commit: the build records its revision";
    EXPECT_EQ (getBuildString(), "revision " + getRevisionText());
}
