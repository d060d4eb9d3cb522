/*
 * The modulation side of a parameter. A connection is made only when a holder accepts its source;
 * it is owned here and listed in both the node's and the target's arrays. Saving writes one amount
 * per connection. Reading drops every connection and keeps the saved list as a pending copy.
 * Without a holder every connect query fails, and the menu can list only factory items.
 */
#include "model/ModulationTarget.h"

#include "model/Identifiers.h"
#include "model/NumberText.h"
#include "model/VEXOHistory.h"
#include "model/XmlChildren.h"

ModulationTarget::ModulationTarget()
{
    // Marks the node as a target, so isTarget reports true.
    targetFlag = true;
}

ModulationTarget::~ModulationTarget()
{
    // Only the plain lists are cleared here; ownedConnections deletes the connections themselves
    // when the member is destroyed afterwards.
    targetConnections.clear();
    connections.clear();
}

void ModulationTarget::writeXml (juce::XmlElement& element, int)
{
    auto* list = element.createNewChildElement (ids::modulations);
    for (int i = connections.size(); --i >= 0;)
        if (auto* c = connections.getUnchecked (i))
            list->createNewChildElement (ids::modulation)->setAttribute (ids::amount, numberToText (c->getAmount()));
}

void ModulationTarget::readXml (const juce::XmlElement& element, int, VEXOHistory* history)
{
    removeAllModulations (history);

    // A missing child keeps the pending copy: a parameter read from an element written
    // before modulations existed must not forget connections still waiting for sources.
    if (auto* list = XmlChildren::findFirst (element, ids::modulations))
        pendingModulations = std::make_unique<juce::XmlElement> (*list);

    // Connections would be rebuilt from the pending copy here; that needs a holder and
    // sources on offer, which this system never provides.
}

bool ModulationTarget::canConnect (ModulationSource* source)
{
    if (auto* h = getHolder())
        return h->acceptsConnection (source, this);
    return false;
}

bool ModulationTarget::canConnectAll (const juce::Array<ModulationSource*>& sourcesToTest, bool requireAll)
{
    // With no sources the answer is the flag itself: true for "all", false for "any".
    if (sourcesToTest.isEmpty())
        return requireAll;

    for (auto* s : sourcesToTest)
    {
        const bool ok = canConnect (s);
        // The loop stops at the first source that fails when all are required, or that passes when
        // any will do. For example, "any" over {refused, accepted} returns true at the second
        // source.
        if (requireAll && ! ok)
            return false;
        if (! requireAll && ok)
            return true;
    }
    return requireAll;
}

void ModulationTarget::setActive (bool shouldBeActive)
{
    active = shouldBeActive;
    for (auto* c : connections)
        if (c != nullptr)
            c->setActive (shouldBeActive);
}

void ModulationTarget::removeAllModulations (VEXOHistory*)
{
    // When there is nothing to clear, no change message is sent.
    if (connections.isEmpty() && ownedConnections.isEmpty())
        return;
    connections.clear();
    targetConnections.clear();
    ownedConnections.clear();
    sendChangeMessage();
}

ModulationConnection* ModulationTarget::addModulation (ModulationSource* source, bool, VEXOHistory*)
{
    if (source == nullptr || ! canConnect (source))
        return nullptr;

    // A new connection starts with amount 1.0 and takes the target's current active flag.
    auto* c = ownedConnections.add (new ModulationConnection (source, this, 1.0));
    c->setActive (active);
    connections.add (c);
    targetConnections.add (c);
    sendChangeMessage();
    return c;
}

juce::Array<ModulationConnection*> ModulationTarget::addModulations (const juce::Array<ModulationSource*>& sourcesToAdd,
                                                                     bool flag, VEXOHistory* history)
{
    juce::Array<ModulationConnection*> made;
    // Sources are walked from last to first, so the returned connections are in reverse input
    // order.
    for (int i = sourcesToAdd.size(); --i >= 0;)
        if (auto* c = addModulation (sourcesToAdd.getUnchecked (i), flag, history))
            made.add (c);
    return made;
}

void ModulationTarget::addModulationMenu (juce::PopupMenu& menu, int)
{
    juce::PopupMenu sub;
    if (getHolder() != nullptr)
        for (int i = 0; i < getSources().size(); ++i)
            sub.addItem (firstSourceItemId + i, "add modulation " + juce::String (i + 1));

    for (int i = 0; i < getSourceFactories().size(); ++i)
        if (auto* f = getSourceFactories().getUnchecked (i))
            sub.addItem (firstFactoryItemId + i, "create new source " + f->getName());

    if (sub.getNumItems() > 0)
        menu.addSubMenu ("modulation", sub);
}
