/*
 * Checks the defaults that the base factory gives every kind. It covers icon naming through a
 * lookup that tests can swap, which context a kind is offered in, and how an XML element is
 * matched to a kind by its type-name attribute. It also checks that the element manager is one
 * shared registry. A minimal kind is enough here: it has a fixed mixed-case name, and its create
 * returns null.
 */
#include "dsp/MultiFXChainElementFactory.h"
#include "model/Identifiers.h"

#include <gtest/gtest.h>

namespace
{
    class PlainKind : public MultiFXChainElementFactory
    {
    public:
        // The mixed case lets the tests tell the lower-cased icon id apart from the section title,
        // which keeps the name as written.
        juce::String getName() const override { return "Fancy-Kind"; }
        std::unique_ptr<XmlAbleFactoryProduct> create (const juce::XmlElement*) override { return nullptr; }
    };

    /** Installs an icon lookup for one test and removes it afterwards. */
    struct IconSheet
    {
        explicit IconSheet (juce::StringArray ids)
        {
            // The lambda captures the ids by value, so the lookup stays valid after the
            // constructor returns. Passing false to contains makes the match case-sensitive, which
            // is why "Fancy-Kind" below is not found for the lower-cased id.
            MultiFXChainElementFactory::setIconLookup ([ids] (const juce::String& id) { return ids.contains (id, false); });
        }
        // Removing the lookup when the sheet dies keeps it from reaching later tests. With no
        // lookup, the icon falls back to "fx", as the last check shows.
        ~IconSheet() { MultiFXChainElementFactory::setIconLookup (nullptr); }
    };

    TEST (MultiFXChainElementFactory, TheKindIconIsTheLowerCaseNameWhenTheSheetHasIt)
    {
        PlainKind kind;
        {
            IconSheet sheet ({ "fancy-kind" });
            EXPECT_EQ (kind.getIconName(), "fancy-kind");
        }
        {
            IconSheet sheet ({ "Fancy-Kind" }); // an id that keeps the capitals does not count
            EXPECT_EQ (kind.getIconName(), "fx");
        }
        EXPECT_EQ (kind.getIconName(), "fx");
    }

    TEST (MultiFXChainElementFactory, ABaseKindIsOfferedOnlyInContextZero)
    {
        PlainKind kind;
        EXPECT_FALSE (kind.getFactoryFlag());
        EXPECT_TRUE (kind.isAvailableIn (0));
        EXPECT_FALSE (kind.isAvailableIn (1));
        EXPECT_EQ (kind.getPropertySectionTitle(), "Fancy-Kind");

        juce::XmlElement element ("multifxchainelement"); // the tag alone is not enough
        EXPECT_FALSE (kind.canCreate (element));
        // The type name is compared without regard to case: "fancy-KIND" is accepted for a kind
        // named "Fancy-Kind".
        element.setAttribute (ids::elementTypeName, "fancy-KIND");
        EXPECT_TRUE (kind.canCreate (element));
    }

    TEST (MultiFXChainElemtentManager, IsOneRegistry)
    {
        auto* first = MultiFXChainElemtentManager::getInstance();
        ASSERT_NE (first, nullptr);
        EXPECT_EQ (MultiFXChainElemtentManager::getInstance(), first);
        // Nothing in this test binary registers a factory, so the shared registry's list is empty.
        EXPECT_TRUE (first->getFactories().isEmpty());
    }
}
