#pragma once

#include "model/XmlAbleFactory.h"

#include <juce_events/juce_events.h>

/** A registry of factories in named groups, deleted when the program shuts down. The groups
    own their factories; the flat list holds every registered factory in registration order
    and owns nothing. Consumers search the flat list from the last entry to the first. */
class XmlAbleFactoryManager : public juce::DeletedAtShutdown
{
public:
    /** A named group; it owns its factories. */
    struct Group
    {
        juce::String name;
        juce::OwnedArray<XmlAbleFactory> factories;
    };

    XmlAbleFactoryManager() = default;
    ~XmlAbleFactoryManager() override;

    /** Takes ownership of the factory and registers it in the named group (made when new). */
    XmlAbleFactory* addFactory (const juce::String& groupName, std::unique_ptr<XmlAbleFactory> factory);

    /** Every registered factory, in registration order. */
    const juce::Array<XmlAbleFactory*>& getFactories() const { return factories; }

    int getNumGroups() const { return groups.size(); }
    const Group* getGroup (int index) const { return groups[index]; }

    /** The last registered factory that can make objects from the element, or null. */
    XmlAbleFactory* findFactoryFor (const juce::XmlElement& element) const;

private:
    juce::OwnedArray<Group> groups;
    juce::Array<XmlAbleFactory*> factories;

    JUCE_DECLARE_NON_COPYABLE (XmlAbleFactoryManager)
};

/** The registry of factories of objects of class T. */
template <class T>
class XmlAbleFactoryManagerT : public XmlAbleFactoryManager
{
public:
    /** Makes a T from the element with the last factory that accepts it; null when none
        does or the object made is not a T. The element is not read into the object. */
    std::unique_ptr<T> createFrom (const juce::XmlElement& element) const
    {
        if (auto* factory = findFactoryFor (element))
        {
            auto product = factory->createProduct (&element);

            if (auto* typed = dynamic_cast<T*> (product.get()))
            {
                product.release();
                return std::unique_ptr<T> (typed);
            }
        }

        return nullptr;
    }
};
