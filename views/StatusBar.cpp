#include "views/StatusBar.h"

#include "model/DocTool.h"

StatusBar::StatusBar()
{
    setComponentID (componentID);
}

StatusBar::~StatusBar() = default;

void StatusBar::showHelp (HelpCompSource* source)
{
    if (source == nullptr)
        return;
    helpText.clear();
    helpView = source->createHelpComponent();
    if (helpView != nullptr)
        addAndMakeVisible (*helpView);
    resized();
    repaint();
}

void StatusBar::showHelp (juce::Component* component)
{
    helpView.reset();
    helpText.clear();

    if (component != nullptr)
    {
        auto* doc = DocTool::getInstance();
        auto* keyed = doc->findHelpComponent (component);
        helpText = doc->getTextForComponent (keyed != nullptr ? keyed : component);
        if (helpText.isEmpty())
            if (auto* client = dynamic_cast<juce::TooltipClient*> (component))
                helpText = client->getTooltip();
    }
    repaint();
}

void StatusBar::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (0xff2a2d31));
    if (helpText.isEmpty())
        return;
    const int id = DocTool::helpTextColourId;
    g.setColour (isColourSpecified (id) || getLookAndFeel().isColourSpecified (id) ? findColour (id)
                                                                                 : juce::Colours::lightgrey);
    g.setFont (juce::jmin (12.0f, (float) getHeight() * 0.6f));
    g.drawFittedText (helpText.replaceCharacters ("\n", " ").trim(),
                      getLocalBounds().reduced (6, 0), juce::Justification::centredLeft, 1);
}

void StatusBar::resized()
{
    if (helpView != nullptr)
        helpView->setBounds (getLocalBounds());
}
