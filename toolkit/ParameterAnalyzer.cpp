/*
 * Builds the help row of one parameter: setParameter fills icon, title, help text and slider,
 * after which the constructor styles and adds the children, and resized places them only once a
 * slider exists.
 */
#include "toolkit/ParameterAnalyzer.h"

#include "model/DocTool.h"
#include "model/Parameter.h"
#include "toolkit/ParameterSlider.h"
#include "toolkit/TarnyLook.h"

ParameterAnalyzer::ParameterAnalyzer (Parameter* p)
{
    setParameter (p);

    // The icon is for show only: neither it nor any child of it takes clicks.
    iconButton.setInterceptsMouseClicks (false, false);
    for (auto* label : { &titleLabel, static_cast<juce::Label*> (&textLabel) })
    {
        label->setJustificationType (juce::Justification::centred);
        label->setFont (TarnyLook::getSmallFont (0.0f));
    }

    addAndMakeVisible (iconButton);
    addAndMakeVisible (titleLabel);
    // The slider is null when the constructor got no parameter; resized then returns at once and
    // leaves every child unplaced.
    if (slider != nullptr)
        addAndMakeVisible (*slider);
    addAndMakeVisible (textLabel);
}

ParameterAnalyzer::~ParameterAnalyzer() = default;

Parameter* ParameterAnalyzer::getParameter() const
{
    return parameter.get();
}

void ParameterAnalyzer::setParameter (Parameter* p)
{
    parameter = p;
    if (p == nullptr)
        return;

    slider = std::make_unique<ParameterSlider> (p, juce::String(), true);
    slider->setPopupEnabled (false);

    const auto icon = p->getIconName();
    iconButton.setIcon (icon.isNotEmpty() ? icon : juce::String ("star"));

    const auto key = p->getTranslationKey();
    // Title and fallback text both come from the documentation tool under the parameter's
    // translation key.
    titleLabel.setText (DocTool::getInstance()->getTitle (key), juce::dontSendNotification);

    auto text = p->getHelpText();
    // The parameter's own help text wins; the documentation text fills in only when it is empty.
    if (text.isEmpty())
        text = DocTool::getInstance()->getText (key);
    textLabel.setHelpText (text);
}

void ParameterAnalyzer::resized()
{
    if (slider == nullptr)
        return;

    const int w = getWidth(), h = getHeight();
    const int u = TarnyLook::unitSize, v = TarnyLook::unitWidth;

    iconButton.setBounds (0, 0, h, h);
    slider->setBounds (w - 3 * v, 0, 3 * v, h);

    if (h <= 2 * u)
    {
        titleLabel.setBounds (h, 0, 3 * v, h);
        // The text fills the gap between title and slider: the width minus the icon square h,
        // minus 3 units of title and 3 units of slider.
        textLabel.setBounds (titleLabel.getRight(), 0, w - h - 6 * v, h);
    }
    else
    {
        titleLabel.setBounds (h, 0, w - h - 3 * v, h / 2);
        textLabel.setBounds (h, titleLabel.getBottom(), w - h - 3 * v, h - titleLabel.getBottom());
    }
}
