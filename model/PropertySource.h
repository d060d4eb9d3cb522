#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** An object that contributes one titled section of property rows to a settings panel. */
class PropertySource
{
public:
    virtual ~PropertySource() = default;

    virtual juce::String getPropertySectionTitle() { return "properties"; }

    /** New rows; the caller (in practice the panel) owns them. */
    virtual juce::Array<juce::PropertyComponent*> getPropertyComponents() { return {}; }

    /** Adds this source's rows as one open section at the end of the panel; nothing when
        the source has no rows. */
    virtual void addPropertiesTo (juce::PropertyPanel& panel);

    /** Adds rows as one open section at the end of the panel, each 20 pixels high,
        transparent and with white label text; an empty list adds nothing, not even a title.
        The panel takes ownership of the rows. */
    static void addPropertySection (juce::PropertyPanel& panel,
                                    const juce::Array<juce::PropertyComponent*>& components,
                                    const juce::String& title);

    /** Height of every row added through addPropertySection, in pixels. */
    static constexpr int rowHeight = 20;
};
