/*
 * Checks where the program's data folders resolve and what its version record says. By default the
 * common and user folders are a "VEXO" child of JUCE's common and user application-data locations.
 * While a ScopedDataFolderRoots lives, both folders move under the roots it is given, and they
 * return to their previous paths when it is destroyed. The product folder is a child of the common
 * folder that the lookup does not create. The version text matches the build's project version,
 * and the revision is either a revision git finds in this checkout or "unknown".
 */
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
    // Both paths are taken before the scope, so the checks after it show the destructor restores
    // whatever roots were in force, not just the defaults.
    const auto before = getCommonDataFolder();
    const auto beforeUser = getUserDataFolder();
    {
        const auto tmp = juce::File::getSpecialLocation (juce::File::tempDirectory);
        // Only path equality is checked, so the two roots need not exist on disk.
        ScopedDataFolderRoots scoped (tmp.getChildFile ("c"), tmp.getChildFile ("u"));
        // The maker folder is appended below the given root: <temp>/c becomes <temp>/c/VEXO.
        EXPECT_EQ (getCommonDataFolder(), tmp.getChildFile ("c/VEXO"));
        EXPECT_EQ (getUserDataFolder(), tmp.getChildFile ("u/VEXO"));
    }
    EXPECT_EQ (getCommonDataFolder(), before);
    EXPECT_EQ (getUserDataFolder(), beforeUser);
}

TEST (DataFolders, productFolderIsAChildOfTheCommonFolderAndIsNotCreated)
{
    // The expected path is built from folders.common(), so the product folder is looked up under
    // the fixture's common folder.
    TemporaryDataFolders folders;
    const auto product = getProductDataFolder ("e-tork");
    EXPECT_EQ (product, folders.common().getChildFile ("e-tork"));
    // The lookup only computes the path; a test that needs the folder creates it itself.
    EXPECT_FALSE (product.exists());
}

TEST (VersionRecord, namesThisBuildsVersionAndTheRevisionOfItsSources)
{
    EXPECT_EQ (getVersionText(), ETORK_PROJECT_VERSION);
    EXPECT_DOUBLE_EQ (getVersionNumber(), 1.9) << "presets store the major and minor version";

    // A revision of this checkout, the one the build was made from (commits made since
    // leave it behind HEAD until the next build); "unknown" only outside a checkout.
    auto git = [] (juce::StringArray args, juce::String& output)
    {
        juce::ChildProcess process;
        // With -C, git queries the source checkout whatever the test's working directory is.
        juce::StringArray command { "git", "-C", ETORK_TEST_SOURCE_DIR };
        command.addArray (args);
        if (! process.start (command))
            return false;
        output = process.readAllProcessOutput().trim();
        // The helper returns false both when git cannot start and when it exits non-zero, so "no
        // git" and "not a checkout" end up in the same branch.
        return process.getExitCode() == 0;
    };
    juce::String head, ignored;
    if (! git ({ "rev-parse", "--short=7", "HEAD" }, head))
    {
        EXPECT_EQ (getRevisionText(), "unknown");
    }
    else
    {
        // Only the hex form is checked, because the revision need not equal head.
        EXPECT_TRUE (getRevisionText().containsOnly ("0123456789abcdef")) << getRevisionText();
        // merge-base --is-ancestor exits 0 when the revision is HEAD or one of its ancestors, so a
        // build from before later commits still passes.
        EXPECT_TRUE (git ({ "merge-base", "--is-ancestor", getRevisionText(), "HEAD" }, ignored))
            << getRevisionText() << " is no revision of this checkout (HEAD " << head << ")";
    }
    // This must hold in both branches, including "revision unknown".
    EXPECT_EQ (getBuildString(), "revision " + getRevisionText());
}
