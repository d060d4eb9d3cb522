#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

class Parameter;
class ParameterSlider;

/** A property-panel row for one parameter: its display name on the left and a slider
    showing its value. The row's component ID is the parameter's translation key, so help
    lookups by component ID find the parameter's help. */
class ParameterPropertyComp : public juce::PropertyComponent
{
public:
    explicit ParameterPropertyComp (Parameter& parameter);
    ~ParameterPropertyComp() override;

    /** Nothing: the slider follows its parameter by itself. */
    void refresh() override {}

    ParameterSlider& getSlider() noexcept { return *slider; }

private:
    std::unique_ptr<ParameterSlider> slider;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ParameterPropertyComp)
};
