#include "views/StatusBar.h"

#include "toolkit/HelpLine.h"
#include "toolkit/TarnyLook.h"

#include <limits>

namespace
{
    /** A line of help: as much of its text as reads whole at its width, fitted again
        whenever the width changes (the bubble shows the whole text). */
    class HelpLineLabel : public juce::Label
    {
    public:
        explicit HelpLineLabel (const juce::String& text) : fullText (text) {}

        void resized() override
        {
            juce::Label::resized();
            const auto room = getBorderSize().subtractedFrom (getLocalBounds()).getWidth();
            setText (HelpLine::fit (fullText, getFont(), (float) room), juce::dontSendNotification);
        }

    private:
        const juce::String fullText;
    };
}

StatusBar::StatusBar()
{
    setComponentID (componentID);
}

StatusBar::~StatusBar() = default;

void StatusBar::setHelpView (std::unique_ptr<juce::Component> view)
{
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
    auto line = std::make_unique<HelpLineLabel> (text);
    line->setFont (getHelpFont());
    line->setText (HelpLine::fit (text, getHelpFont(), std::numeric_limits<float>::max()), juce::dontSendNotification);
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
