#pragma once

#include "toolkit/HelpLine.h"
#include "toolkit/IconButton.h"

#include <memory>

class Parameter;
class ParameterSlider;

/** The help row of a parameter, shown in the status bar while the user points at the
    parameter's control: the parameter's icon, its help title, its help text (as much of it
    as reads whole on the line, see HelpLine) and a slider that always shows the value, into
    which the user can type. A row is made for one parameter; without one it stays empty. */
class ParameterAnalyzer : public juce::Component
{
public:
    explicit ParameterAnalyzer (Parameter* parameter);
    ~ParameterAnalyzer() override;

    /** The value slider; null when the row has no parameter. */
    ParameterSlider* getSlider() const noexcept { return slider.get(); }
    Parameter* getParameter() const;

    /** The help text as written, whether or not it fits. */
    const juce::String& getHelpText() const noexcept { return textLabel.getHelpText(); }
    IconButton& getIconButton() noexcept { return iconButton; }
    juce::Label& getTitleLabel() noexcept { return titleLabel; }
    juce::Label& getTextLabel() noexcept { return textLabel; }

    /** Icon square at the left, slider 3 width units at the right. Up to 2 units high the
        title takes 3 width units after the icon and the text the rest; a taller row puts
        the title in the upper half and the text in the lower half. */
    void resized() override;

private:
    void setParameter (Parameter* parameter);

    IconButton iconButton { "star" };
    juce::Label titleLabel;
    HelpLineLabel textLabel;   // one line: what of the text reads whole there (the bubble shows all)
    juce::WeakReference<Parameter> parameter;
    std::unique_ptr<ParameterSlider> slider;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ParameterAnalyzer)
};
