#pragma once

#include "dsp/MultiFXChainElement.h"
#include "model/PropertySource.h"
#include "model/XmlAbleFactory.h"
#include "model/XmlAbleFactoryManager.h"

#include <functional>

/** The factory base of every kind of effect element. The factory's name is the kind's
    type name: elements are saved with it as "typename", and a saved element is
    recognised by it, ignoring case. */
class MultiFXChainElementFactory : public XmlAbleFactoryT<MultiFXChainElement>,
                                   public PropertySource
{
public:
    ~MultiFXChainElementFactory() override = default;

    /** True when the element's "typename" equals the factory's name, ignoring case. */
    bool canCreate (const juce::XmlElement& element) const override;
    /** Context 0 always; any other context by getFactoryFlag. */
    bool isAvailableIn (int context) const override { return context == 0 || getFactoryFlag(); }
    /** The name in lower case when the icon sheet holds an icon with exactly that id, else "fx". */
    juce::String getIconName() const override;
    /** A per-kind flag; false unless a kind says otherwise. */
    virtual bool getFactoryFlag() const { return false; }
    juce::String getPropertySectionTitle() override { return getName(); }

    /** Answers whether the icon sheet holds an icon id. The default knows no icon; the
        editor points it at its icon sheet. */
    using IconLookup = std::function<bool (const juce::String&)>;
    static void setIconLookup (IconLookup lookup);
};

/** The registry in which element factories can be collected (nothing registers here in
    this product: its one factory belongs to the product). One per process, made on first
    use, deleted at shutdown. */
class MultiFXChainElemtentManager : public XmlAbleFactoryManagerT<MultiFXChainElement>
{
public:
    ~MultiFXChainElemtentManager() override;

    /** The registry; null when called again from inside its own construction. */
    static MultiFXChainElemtentManager* getInstance();

private:
    MultiFXChainElemtentManager() = default;
};
