/*
 * Matches saved elements to a factory by their "typename", resolves a factory's icon name through
 * one process-wide lookup that the editor can replace, and hands out the single registry of
 * element factories. The registry pointer is read without locking on the fast path. Creation
 * happens under a recursive lock, with a flag that makes a call coming back from inside the
 * constructor get null instead of a second instance.
 */
#include "dsp/MultiFXChainElementFactory.h"

#include "model/Identifiers.h"

#include <atomic>
#include <mutex>

namespace
{
    MultiFXChainElementFactory::IconLookup& iconLookup()
    {
        // A function-local static exists before its first use, whatever order the static
        // initialisers run in.
        static MultiFXChainElementFactory::IconLookup lookup;
        return lookup;
    }

    std::atomic<MultiFXChainElemtentManager*> managerInstance { nullptr };
    std::recursive_mutex managerLock;
    bool managerConstructing = false;
}

bool MultiFXChainElementFactory::canCreate (const juce::XmlElement& element) const
{
    return element.getStringAttribute (ids::elementTypeName).equalsIgnoreCase (getName());
}

juce::String MultiFXChainElementFactory::getIconName() const
{
    const auto lowerCase = getName().toLowerCase();
    const auto& lookup = iconLookup();
    // An empty lookup, or one that does not know the lower-case name, gives "fx"; a factory named
    // "Delay" yields "delay" only when the sheet has "delay".
    return (lookup && lookup (lowerCase)) ? lowerCase : juce::String ("fx");
}

void MultiFXChainElementFactory::setIconLookup (IconLookup lookup)
{
    iconLookup() = std::move (lookup);
}

//==============================================================================
MultiFXChainElemtentManager::~MultiFXChainElemtentManager()
{
    auto* self = this;
    // Clears the shared pointer only while it still names this object, so deleting any other
    // instance leaves the registry pointer alone.
    managerInstance.compare_exchange_strong (self, nullptr);
}

MultiFXChainElemtentManager* MultiFXChainElemtentManager::getInstance()
{
    if (auto* existing = managerInstance.load())
        return existing;

    const std::lock_guard<std::recursive_mutex> guard (managerLock);
    // A second check under the lock, since another thread may have made the registry between the
    // first load and taking the lock.
    if (auto* existing = managerInstance.load())
        return existing;
    if (managerConstructing)
        return nullptr;

    struct Constructing
    {
        Constructing() { managerConstructing = true; }
        ~Constructing() { managerConstructing = false; }
    } constructing;
    auto* made = new MultiFXChainElemtentManager();
    managerInstance.store (made);
    return made;
}
