/*
 * Implements the help strip: each view the editor hands over replaces the previous one, is laid
 * over the whole bar and keeps the bar's size on every resize, while the dark fill shows when no
 * view is set.
 */
#include "views/StatusBar.h"

#include "toolkit/HelpLine.h"
#include "toolkit/TarnyLook.h"

StatusBar::StatusBar()
{
    setComponentID (componentID);
}

StatusBar::~StatusBar() = default;

void StatusBar::setHelpView (std::unique_ptr<juce::Component> view)
{
    // Assigning destroys the previous view first, which takes it out of the bar before the new one
    // is added.
    helpView = std::move (view);
    if (helpView != nullptr)
    {
        helpView->setBounds (getLocalBounds());
        addAndMakeVisible (*helpView);
    }
    repaint();
}

juce::String StatusBar::getHelpText() const
{
    // Only a view that is a Label counts as a help line; any other view yields empty text.
    if (auto* line = dynamic_cast<juce::Label*> (helpView.get()))
        return line->getText();
    return {};
}

juce::Font StatusBar::getHelpFont()
{
    return TarnyLook::getSmallFont ((float) TarnyLook::unitSize);
}

std::unique_ptr<juce::Label> StatusBar::createHelpLine (const juce::String& text)
{
    auto line = std::make_unique<HelpLineLabel>();
    line->setFont (getHelpFont());
    line->setHelpText (text);
    // A scale of 1 keeps the text from being squeezed narrower to fit the line.
    line->setMinimumHorizontalScale (1.0f);
    line->setJustificationType (juce::Justification::centred);
    return line;
}

void StatusBar::paint (juce::Graphics& g)
{
    g.fillAll (TarnyLook::darkColour);
}

void StatusBar::resized()
{
    if (helpView != nullptr)
        helpView->setBounds (getLocalBounds());
}
