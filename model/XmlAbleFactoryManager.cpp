/*
 * Keeps factories owned by named groups, plus a flat, non-owning list in registration order.
 * Lookups scan the flat list from its end, so a later registration takes precedence over an
 * earlier one for the same element.
 */
#include "model/XmlAbleFactoryManager.h"

XmlAbleFactoryManager::~XmlAbleFactoryManager()
{
    // The flat list is emptied first, so it never holds pointers to the factories deleted below.
    factories.clear();

    // Last group first, and inside each group its last factory first.
    for (int i = groups.size(); --i >= 0;)
    {
        std::unique_ptr<Group> group (groups.removeAndReturn (i));
        group->factories.clear (true);
    }
}

XmlAbleFactory* XmlAbleFactoryManager::addFactory (const juce::String& groupName,
                                                   std::unique_ptr<XmlAbleFactory> factory)
{
    // A null factory registers nothing and creates no group.
    if (factory == nullptr)
        return nullptr;

    Group* group = nullptr;

    // Group names are compared case-sensitively, and a new group is made only when none matches.
    for (auto* g : groups)
        if (g->name == groupName)
            group = g;

    if (group == nullptr)
    {
        group = groups.add (std::make_unique<Group>());
        group->name = groupName;
    }

    auto* added = group->factories.add (std::move (factory));
    factories.add (added);
    return added;
}

XmlAbleFactory* XmlAbleFactoryManager::findFactoryFor (const juce::XmlElement& element) const
{
    for (int i = factories.size(); --i >= 0;)
        if (factories.getUnchecked (i)->canCreate (element))
            return factories.getUnchecked (i);

    return nullptr;
}
