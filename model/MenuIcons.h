#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

/** The icons of menus that objects below the editor build (the preset menu). The editor
    installs its icon sheet as the maker when it opens; until then every icon has the plain
    form. Either way the drawable carries the icon id as its component name, which callers
    (and tests) can read to tell icons apart. Message thread only. */
class MenuIcons
{
public:
    using Maker = std::unique_ptr<juce::Drawable> (*) (const juce::String& iconName, bool highlighted);

    /** Installs the maker of icons; null goes back to the plain form. */
    static void setMaker (Maker maker) noexcept;

    /** A new drawable of the named icon, owned by the caller. */
    static std::unique_ptr<juce::Drawable> createIconDrawable (const juce::String& iconName, bool highlighted);

    /** The plain form: a dot of the icon size, filled with the text colour, or with the
        accent colour when highlighted. */
    static std::unique_ptr<juce::Drawable> createPlainIcon (const juce::String& iconName, bool highlighted);

    /** Icon size in pixels. */
    static constexpr float iconSize = 16.0f;
};
