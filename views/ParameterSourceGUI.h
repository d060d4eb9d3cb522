#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

class Product;
class ParameterSlider;

/** A view listing the parameters a product offers as a parameter source, one control per
    row (none for a plain product). The product's default main view. */
class ParameterSourceGUI : public juce::Component
{
public:
    explicit ParameterSourceGUI (Product& product);
    ~ParameterSourceGUI() override;

    /** The product, or null once it is gone. */
    Product* getProduct() const;
    int getNumControls() const { return controls.size(); }

    void paint (juce::Graphics& g) override;
    void resized() override;

    static constexpr int rowHeight = 24;

private:
    juce::WeakReference<Product> product;
    juce::OwnedArray<ParameterSlider> controls;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ParameterSourceGUI)
};
