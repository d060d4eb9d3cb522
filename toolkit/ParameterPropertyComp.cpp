/*
 * Builds a property row 20 pixels high that holds one parameter slider.
 */
#include "toolkit/ParameterPropertyComp.h"

#include "model/Parameter.h"
#include "toolkit/ParameterSlider.h"

ParameterPropertyComp::ParameterPropertyComp (Parameter& parameter)
    : juce::PropertyComponent (parameter.getDisplayName(), 20)
{
    slider = std::make_unique<ParameterSlider> (&parameter, parameter.getDisplayName(), true);
    // The slider set its ID to the same key; clearing it leaves the row's ID alone carrying the
    // parameter's key.
    slider->setComponentID ({});
    addAndMakeVisible (*slider);
    setComponentID (parameter.getTranslationKey());
}

ParameterPropertyComp::~ParameterPropertyComp() = default;
