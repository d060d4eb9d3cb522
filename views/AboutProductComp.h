#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

class Product;
class VEXOFrame;

/** The text of the about box: "Welcome to", the product's name, this build's version and revision,
    white, centred, in fonts that grow with the component's width (a component 350 pixels
    wide gets heights 14, 56 and 10) and shrink again until the text fits its height. It
    paints no background. A click on it closes the about box. */
class AboutProductComp : public juce::Component
{
public:
    /** The component ID, also the help key. */
    static constexpr const char* componentID = "AboutArea";
    /** How often the text is made smaller to fit, at most. */
    static constexpr int maxRebuilds = 8;

    explicit AboutProductComp (Product* product);

    /** The text laid out at the font scale, made smaller while it stands more than 10 per
        cent taller than 0.8 of the height (at most maxRebuilds times). */
    juce::TextLayout createTextLayout (float scale) const;
    /** The font scale for the width: 1 at 350 pixels. */
    float getScale() const;

    /** "Welcome to", the name and "v" with this build's version above its revision in
        parentheses, at heights 14, 56 and 10 times the scale. */
    juce::AttributedString createText (float scale) const;

    /** Clears the frame's about-box request. */
    void mouseUp (const juce::MouseEvent&) override;
    void paint (juce::Graphics& g) override;

private:

    juce::WeakReference<Product> product;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (AboutProductComp)
};

/** The about box over the whole editor: the about text on a panel in the middle of a dark
    veil. A click anywhere on it clears the frame's request, which closes it. */
class AboutBox : public juce::Component
{
public:
    explicit AboutBox (VEXOFrame& frame);
    ~AboutBox() override;

    /** The text, or null while the frame has no product. */
    AboutProductComp* getText() const noexcept { return text.get(); }

    void mouseUp (const juce::MouseEvent&) override;
    void paint (juce::Graphics& g) override;
    void resized() override;

private:
    juce::WeakReference<VEXOFrame> frame;
    std::unique_ptr<AboutProductComp> text;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (AboutBox)
};
