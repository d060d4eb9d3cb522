/*
 * Keeps the product's factory as a weak reference, so getFactory reads null and getFactoryIconName
 * falls back to "star" once that factory is destroyed.
 */
#include "model/XmlAbleFactoryProduct.h"

#include "model/XmlAbleFactory.h"

XmlAbleFactoryProduct::~XmlAbleFactoryProduct() = default;

juce::String XmlAbleFactoryProduct::getFactoryIconName() const
{
    if (auto* f = getFactory())
        return f->getIconName();

    return "star";
}

void XmlAbleFactoryProduct::setFactory (XmlAbleFactory* newFactory)
{
    factory = newFactory;
}

XmlAbleFactory* XmlAbleFactoryProduct::getFactory() const
{
    return factory.get();
}
