#pragma once

namespace juce { class XmlElement; }

/** Implemented by components that hand the views inside them the editor state that presets
    carry (the editor window). */
class UIStateSource
{
public:
    virtual ~UIStateSource() = default;

    /** The product's "uistate" element, or null. */
    virtual juce::XmlElement* getUIState() = 0;
};
