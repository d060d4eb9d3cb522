/*
 * Tests the factories that make XmlAble products and the manager that keeps them in named groups.
 * WidgetFactory makes Widgets, can be told to make nothing, and records its name in deletions when
 * destroyed, so the order in which the manager deletes factories can be observed.
 * createTypedProduct links each product to its factory and names a product made without an element
 * after the factory, while a product made from an element is neither named nor read. canCreate
 * accepts an element whose tag is the product's type name in any case.
 */
#include "model/SimpleNamableObject.h"
#include "model/XmlAbleFactoryManager.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
    class Widget : public XmlAbleFactoryProduct, public SimpleNamableObject
    {
    public:
        XMLABLE_CLASS ("FactoryWidget")

        explicit Widget (const juce::String& initialName = {})
        {
            // Only a non-empty name is set, so a default-constructed Widget is left for the
            // factory to name.
            if (initialName.isNotEmpty())
                SimpleNamableObject::setName (initialName, false);
        }

        // reads counts readXml calls, so a test can show a product is made without being loaded.
        void readXml (const juce::XmlElement&, int, VEXOHistory*) override { ++reads; }
        void writeXml (juce::XmlElement&, int) override {}

        int reads = 0;
    };

    // Set only while the manager deletion test runs; null makes every other factory destructor
    // record nothing.
    std::vector<juce::String>* deletions = nullptr;

    class WidgetFactory : public XmlAbleFactoryT<Widget>
    {
    public:
        explicit WidgetFactory (const juce::String& n = "e-tork") : name (n) {}
        ~WidgetFactory() override
        {
            if (deletions != nullptr)
                deletions->push_back (name);
        }

        juce::String getName() const override { return name; }
        juce::String getIconName() const override { return "clipper"; }

        std::unique_ptr<XmlAbleFactoryProduct> create (const juce::XmlElement*) override
        {
            // makeNothing lets a test see what the factory does when create yields no product.
            if (makeNothing)
                return nullptr;

            // constructorName is empty unless a test sets it, leaving the naming to the factory.
            return std::make_unique<Widget> (constructorName);
        }

        juce::String name, constructorName;
        bool makeNothing = false;
    };

    TEST (XmlAbleFactory, AnObjectMadeFromNothingIsNamedAfterTheFactory)
    {
        WidgetFactory factory;
        auto product = factory.createTypedProduct (nullptr);

        ASSERT_NE (product, nullptr);
        EXPECT_EQ (product->getName(), "e-tork");
        EXPECT_EQ (product->getFactory(), &factory);
        EXPECT_EQ (product->getFactoryIconName(), "clipper");
    }

    TEST (XmlAbleFactory, ANameGivenByTheConstructorStays)
    {
        WidgetFactory factory;
        factory.constructorName = "own name";
        auto product = factory.createTypedProduct (nullptr);

        ASSERT_NE (product, nullptr);
        EXPECT_EQ (product->getName(), "own name");
    }

    // Given an element, the product takes neither the stored name nor the factory's, and readXml
    // is never called.
    TEST (XmlAbleFactory, AnObjectMadeFromAnElementIsNeitherRenamedNorLoaded)
    {
        WidgetFactory factory;
        juce::XmlElement element ("factorywidget");
        element.setAttribute ("name", "stored");

        auto product = factory.createTypedProduct (&element);

        ASSERT_NE (product, nullptr);
        EXPECT_EQ (product->getName(), "");
        EXPECT_EQ (product->reads, 0);
        EXPECT_EQ (product->getFactory(), &factory);
    }

    TEST (XmlAbleFactory, NothingMadeMeansNothingLinked)
    {
        WidgetFactory factory;
        factory.makeNothing = true;
        EXPECT_EQ (factory.createProduct (nullptr), nullptr);
    }

    TEST (XmlAbleFactory, TheLinkReadsNullOnceTheFactoryIsGone)
    {
        auto factory = std::make_unique<WidgetFactory>();
        auto product = factory->createTypedProduct (nullptr);
        // The product outlives its factory; its link then reads null and the icon name falls back
        // to "star".
        factory.reset();

        EXPECT_EQ (product->getFactory(), nullptr);
        EXPECT_EQ (product->getFactoryIconName(), "star");
    }

    struct TagCase
    {
        const char* name;
        const char* tag;
        bool accepted;
    };

    // Only the type name "FactoryWidget" in any case is accepted: an XML-name prefix, a shorter
    // prefix or another type is refused.
    const TagCase tagCases[] = {
        { "LowerCase", "factorywidget", true },
        { "ClassCase", "FactoryWidget", true },
        { "UpperCase", "FACTORYWIDGET", true },
        { "WithXmlName", "offlinefactorywidget", false },
        { "Prefix", "factory", false },
        { "Other", "multioversampler", false },
    };

    class FactoryTags : public ::testing::TestWithParam<TagCase>
    {
    };

    TEST_P (FactoryTags, AcceptsTheTypeNameInAnyCaseOnly)
    {
        WidgetFactory factory;
        EXPECT_EQ (factory.canCreate (juce::XmlElement (GetParam().tag)), GetParam().accepted);
    }

    INSTANTIATE_TEST_SUITE_P (Cases, FactoryTags, ::testing::ValuesIn (tagCases),
                              [] (const auto& info) { return std::string (info.param.name); });

    TEST (XmlAbleFactoryManager, TheLastRegisteredMatchingFactoryMakesTheObject)
    {
        XmlAbleFactoryManagerT<Widget> manager;
        // Both factories accept "FactoryWidget"; the one added second, named "two", makes the
        // product.
        manager.addFactory ("first", std::make_unique<WidgetFactory> ("one"));
        manager.addFactory ("second", std::make_unique<WidgetFactory> ("two"));

        juce::XmlElement element ("FactoryWidget");
        auto made = manager.createFrom (element);
        ASSERT_NE (made, nullptr);
        EXPECT_EQ (made->getFactory()->getName(), "two");
        // No factory accepts "unknown", so nothing is made.
        EXPECT_EQ (manager.createFrom (juce::XmlElement ("unknown")), nullptr);
    }

    TEST (XmlAbleFactoryManager, DeletesGroupsAndTheirFactoriesLastFirst)
    {
        std::vector<juce::String> order;
        deletions = &order;
        {
            XmlAbleFactoryManager manager;
            // Factories a1 and a2 share group "a" and b1 has group "b": two groups holding three
            // factories.
            manager.addFactory ("a", std::make_unique<WidgetFactory> ("a1"));
            manager.addFactory ("b", std::make_unique<WidgetFactory> ("b1"));
            manager.addFactory ("a", std::make_unique<WidgetFactory> ("a2"));
            EXPECT_EQ (manager.getNumGroups(), 2);
            EXPECT_EQ (manager.getFactories().size(), 3);
        }
        // Reset before order leaves scope, so later factory destructors write nowhere.
        deletions = nullptr;

        // Groups go in reverse order of creation, "b" before "a", and inside "a" the later a2 goes
        // before a1.
        EXPECT_EQ (order, (std::vector<juce::String> { "b1", "a2", "a1" }));
    }
}
