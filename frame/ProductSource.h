#pragma once

class Product;

/** Implemented by components that hand the views inside them the product behind the frame
    (the editor window). */
class ProductSource
{
public:
    virtual ~ProductSource() = default;

    /** The product, or null once it is gone. */
    virtual Product* getProduct() = 0;
};
