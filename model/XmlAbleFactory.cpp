/*
 * Wraps each factory's create: it links the new object to its factory and names an object made
 * from nothing when its constructor left it unnamed.
 */
#include "model/XmlAbleFactory.h"

#include "model/XmlAbleFactoryProduct.h"

std::unique_ptr<XmlAbleFactoryProduct> XmlAbleFactory::createProduct (const juce::XmlElement* element)
{
    auto product = create (element);

    if (product == nullptr)
        return nullptr;

    product->setFactory (this);

    if (element == nullptr && product->getName().isEmpty())
        product->setName (getProductName());

    return product;
}
