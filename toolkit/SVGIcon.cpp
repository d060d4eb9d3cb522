#include "toolkit/SVGIcon.h"

#include "model/MenuIcons.h"

std::unique_ptr<juce::Drawable> SVGIcon::createIconDrawable (const juce::String& iconName, bool highlighted)
{
    // No icon sheet yet: every icon has the plain form.
    return MenuIcons::createPlainIcon (iconName, highlighted);
}
