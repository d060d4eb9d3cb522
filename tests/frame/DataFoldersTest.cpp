#include "frame/TemporaryDataFolders.h"

#include <gtest/gtest.h>

#include <regex>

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

TEST (VersionRecord, versionNumberAndBuildText)
{
    EXPECT_DOUBLE_EQ (getVersionNumber(), 1.9);
    // 21 May 2017 12:43:30 UTC is the 20th, 21st or 22nd in any local time zone.
    const std::regex form ("11caef1 built (Saturday 20|Sunday 21|Monday 22)\\. May \\d\\d:\\d\\d:30");
    EXPECT_TRUE (std::regex_match (getBuildString().toStdString(), form)) << getBuildString();
}
