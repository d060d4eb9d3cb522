/*
 * Hands out menu icon drawables through one installable function pointer kept in a file-local
 * global. When no maker is installed it draws a plain dot instead.
 */
#include "model/MenuIcons.h"

namespace
{
    MenuIcons::Maker installedMaker = nullptr;
}

void MenuIcons::setMaker (Maker maker) noexcept
{
    installedMaker = maker;
}

std::unique_ptr<juce::Drawable> MenuIcons::createIconDrawable (const juce::String& iconName, bool highlighted)
{
    return installedMaker != nullptr ? installedMaker (iconName, highlighted)
                                     : createPlainIcon (iconName, highlighted);
}

std::unique_ptr<juce::Drawable> MenuIcons::createPlainIcon (const juce::String& iconName, bool highlighted)
{
    const auto& look = juce::LookAndFeel::getDefaultLookAndFeel();
    const auto colour = look.findColour (highlighted ? (int) juce::TextButton::buttonOnColourId : (int) juce::Label::textColourId);

    juce::Path dot;
    // The dot fills the middle half of the icon square: with the 16-pixel size it starts at 4,4
    // and is 8 pixels across.
    dot.addEllipse (iconSize * 0.25f, iconSize * 0.25f, iconSize * 0.5f, iconSize * 0.5f);

    auto drawable = std::make_unique<juce::DrawablePath>();
    drawable->setPath (dot);
    drawable->setFill (colour);
    drawable->setName (iconName);
    return drawable;
}
