/*
 * Turns icon ids into paths from one SVG sheet. findSprite answers from the cache; otherwise it
 * searches the sheet's first "g" element for the id, parses that element's "d" data into a path
 * owned by paths, and caches a pointer to it. getSpritePath, hasSprite and createIconDrawable all
 * go through findSprite. SVGIcon loads the compiled-in sheet once and picks menu colours from the
 * look.
 */
#include "toolkit/SVGIcon.h"

#include "toolkit/TarnyLook.h"

#include <EtorkResources.h>

SVGSprites::SVGSprites() = default;
SVGSprites::~SVGSprites() = default;

void SVGSprites::setSheet (std::unique_ptr<juce::XmlElement> sheet)
{
    // The cache holds raw pointers into paths, so both are emptied along with the sheet they were
    // parsed from.
    cache.clear();
    paths.clear();
    root = std::move (sheet);
}

const juce::Path* SVGSprites::findSprite (const juce::String& id)
{
    // HashMap's operator[] gives null for an absent key, so a miss falls through to the search.
    if (auto* cached = cache[id])
        return cached;

    if (root == nullptr || id.isEmpty())
        return nullptr;

    auto* icons = root->getChildByName ("g");
    auto* icon = icons != nullptr ? icons->getChildByAttribute ("id", id) : nullptr;

    if (icon == nullptr)
        return nullptr;

    auto* path = paths.add (new juce::Path (juce::Drawable::parseSVGPath (icon->getStringAttribute ("d"))));
    cache.set (id, path);
    return path;
}

juce::Path SVGSprites::getSpritePath (const juce::String& id)
{
    const auto* path = findSprite (id);
    return path != nullptr ? *path : juce::Path();
}

bool SVGSprites::hasSprite (const juce::String& id)
{
    return findSprite (id) != nullptr;
}

std::unique_ptr<juce::Drawable> SVGSprites::createIconDrawable (const juce::String& id, int size, juce::Colour colour)
{
    if (id.isEmpty())
        return nullptr;

    auto path = getSpritePath (id);
    // Proportions are kept and the result is centred: a 30×15 path at size 24 scales by 0.8 to
    // 24×12, placed 6 pixels down.
    path.applyTransform (path.getTransformToScaleToFit (0.0f, 0.0f, (float) size, (float) size, true));

    auto drawable = std::make_unique<juce::DrawablePath>();
    drawable->setPath (path);
    drawable->setFill (colour);
    drawable->setName (id);
    return drawable;
}

JUCE_IMPLEMENT_SINGLETON (SVGIcon)

SVGIcon::SVGIcon()
{
    const juce::String text (juce::CharPointer_UTF8 (EtorkResources::icons_svg), (size_t) EtorkResources::icons_svgSize);
    sprites.setSheet (juce::XmlDocument (text).getDocumentElement());
}

SVGIcon::~SVGIcon()
{
    // After this, getInstance builds a new sheet instead of handing out the deleted one.
    clearSingletonInstance();
}

std::unique_ptr<juce::Drawable> SVGIcon::createIconDrawable (const juce::String& id, bool highlighted)
{
    return getInstance()->sprites.createIconDrawable (id, TarnyLook::unitSize,
                                                      highlighted ? TarnyLook::accentColour : TarnyLook::textColour);
}
