#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

/** The icons of one vector sheet: an SVG document whose first "g" element holds one path
    per icon, found by its "id" and shaped by its "d". An icon's path data is parsed on its
    first lookup and kept; ids that the sheet lacks give empty paths and are looked up again
    each time. Message thread only. */
class SVGSprites
{
public:
    SVGSprites();
    ~SVGSprites();

    /** A copy of the icon's path, or an empty path when the sheet has no such icon. */
    juce::Path getSpritePath (const juce::String& id);

    /** Whether the sheet has the icon (parsing and keeping it, as getSpritePath does). */
    bool hasSprite (const juce::String& id);

    /** A new drawable of the icon scaled to fit a square of `size` pixels, proportions kept
        and centred, filled with the colour and named after the id; null for an empty id. */
    std::unique_ptr<juce::Drawable> createIconDrawable (const juce::String& id, int size, juce::Colour colour);

    /** Takes a parsed sheet (or none) in place of the current one, forgetting its icons. */
    void setSheet (std::unique_ptr<juce::XmlElement> sheet);

    /** How many icons have been parsed and kept so far. */
    int getNumParsedSprites() const noexcept { return paths.size(); }

private:
    const juce::Path* findSprite (const juce::String& id);

    std::unique_ptr<juce::XmlElement> root;
    juce::HashMap<juce::String, juce::Path*> cache;
    juce::OwnedArray<juce::Path> paths;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SVGSprites)
};

/** The editor's icon sheet, compiled into the program and parsed once, on first use. */
class SVGIcon : public juce::DeletedAtShutdown
{
public:
    SVGIcon();
    ~SVGIcon() override;

    JUCE_DECLARE_SINGLETON (SVGIcon, false)

    /** A new drawable of the icon for a menu item: one size unit square, accent-coloured
        when highlighted, else in the text colour; null for an empty id. */
    static std::unique_ptr<juce::Drawable> createIconDrawable (const juce::String& id, bool highlighted);

    SVGSprites sprites;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SVGIcon)
};
