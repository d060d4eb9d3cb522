#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** A block of attributed text, laid out once with balanced line lengths and sized to fit
    it: the content of the help bubble. */
class RichTextComp : public juce::Component
{
public:
    RichTextComp (const juce::AttributedString& text, int maximumWidth);

    void paint (juce::Graphics& g) override;

    const juce::TextLayout& getLayout() const noexcept { return layout; }

private:
    juce::TextLayout layout;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (RichTextComp)
};
