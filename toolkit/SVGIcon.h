#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

/** The icons of the editor, by id.

    This is the first form: the embedded icon sheet and its sprites are not here yet, so
    every icon is a plain dot of the icon size. The drawable carries the icon id as its
    component name, which callers (and tests) can read to tell icons apart. */
class SVGIcon
{
public:
    /** Icon size in pixels. */
    static constexpr float iconSize = 16.0f;

    /** A new drawable of the named icon, filled with the text colour, or with the accent
        colour when highlighted. Owned by the caller. */
    static std::unique_ptr<juce::Drawable> createIconDrawable (const juce::String& iconName, bool highlighted);
};
