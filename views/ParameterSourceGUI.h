#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

class Product;

/** The plain default view of a product: one control per parameter the product offers,
    stacked in rows of equal height, the last parameter at the top. A product that makes
    its own view never shows it. */
class ParameterSourceGUI : public juce::Component,
                           public juce::ChangeListener
{
public:
    explicit ParameterSourceGUI (Product& product);
    ~ParameterSourceGUI() override;

    /** The product, or null once it is gone. */
    Product* getProduct() const;
    int getNumControls() const { return rows.size(); }
    /** The control of row i, counted from the top. */
    juce::Component* getControl (int i) const { return rows[i]; }

    void paint (juce::Graphics& g) override;
    /** Every row is height / rows high (whole pixels) and as wide as the view. */
    void resized() override;
    /** Rebuilds the rows from the product's parameters (none once the product is gone). */
    void changeListenerCallback (juce::ChangeBroadcaster*) override;

private:
    juce::WeakReference<Product> product;
    juce::OwnedArray<juce::Component> rows;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ParameterSourceGUI)
};
