#pragma once

#include "model/NamedObject.h"
#include "model/XmlAbleFactoryProduct.h"
#include "model/XmlChildren.h"

#include <juce_core/juce_core.h>

#include <memory>

/** Makes persistent objects of one kind, from an element or from nothing, and links each
    object it makes back to itself. Its name is the name of the kind it makes. Owners call
    createProduct; create is the part each factory supplies. */
class XmlAbleFactory : public virtual NamedObject
{
public:
    ~XmlAbleFactory() override = default;

    /** Whether this factory makes objects from such an element. */
    virtual bool canCreate (const juce::XmlElement& element) const = 0;

    /** The name given to a freshly made object that has none. */
    virtual juce::String getProductName() const { return getName(); }

    /** Whether the kind is offered in the given context; always unless refined. */
    virtual bool isAvailableIn (int /*context*/) const { return true; }

    /** A new object, or null. `element` may be null; it is only looked at to decide what to
        make, never read into the object. */
    virtual std::unique_ptr<XmlAbleFactoryProduct> create (const juce::XmlElement* element) = 0;

    /** create, then link the object to this factory; an object made from nothing and left
        unnamed by its constructor is named getProductName. Reading `element` into the
        object is the caller's business. */
    virtual std::unique_ptr<XmlAbleFactoryProduct> createProduct (const juce::XmlElement* element);

    /** The id of the kind's icon in the icon sheet. */
    virtual juce::String getIconName() const { return "star"; }

private:
    JUCE_DECLARE_WEAK_REFERENCEABLE (XmlAbleFactory)
};

/** Factory base for objects of class T (T declares XMLABLE_CLASS): accepts elements tagged
    with T's type name in any letter case. */
template <class T>
class XmlAbleFactoryT : public XmlAbleFactory
{
public:
    bool canCreate (const juce::XmlElement& element) const override
    {
        return XmlChildren::tagMatches (element, XmlAble::typeNameFor (T::xmlClassName()));
    }

    /** createProduct, typed; null when the object made is not a T. */
    std::unique_ptr<T> createTypedProduct (const juce::XmlElement* element)
    {
        auto product = createProduct (element);

        if (auto* typed = dynamic_cast<T*> (product.get()))
        {
            product.release();
            return std::unique_ptr<T> (typed);
        }

        return nullptr;
    }
};

