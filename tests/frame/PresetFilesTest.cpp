/*
 * Expects readRootElement to refuse a file whose DOCTYPE declares entities, yet to decode the
 * standard ones in a plain file and to return the root without its children.
 */
#include "model/PresetFiles.h"

#include <gtest/gtest.h>

namespace
{
    TEST (PresetFiles, theRootElementOfAFileDeclaringEntitiesIsNotRead)
    {
        juce::TemporaryFile temp (".xml");
        ASSERT_TRUE (temp.getFile().replaceWithText ("<!DOCTYPE preset [<!ENTITY e \"x\">]><preset name=\"&e;\"/>"));
        EXPECT_EQ (PresetFiles::readRootElement (temp.getFile()), nullptr);

        // &amp; is a predefined entity, so it is expected to decode to "&" rather than make the
        // file be refused.
        ASSERT_TRUE (temp.getFile().replaceWithText ("<preset name=\"a &amp; b\"><child/></preset>"));
        const auto root = PresetFiles::readRootElement (temp.getFile());
        ASSERT_NE (root, nullptr);
        EXPECT_EQ (root->getStringAttribute ("name"), "a & b");
        EXPECT_EQ (root->getNumChildElements(), 0);
    }
}
