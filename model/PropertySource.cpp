/*
 * Turns a property source's rows into one styled, open section at the end of a property panel.
 */
#include "model/PropertySource.h"

void PropertySource::addPropertiesTo (juce::PropertyPanel& panel)
{
    addPropertySection (panel, getPropertyComponents(), getPropertySectionTitle());
}

void PropertySource::addPropertySection (juce::PropertyPanel& panel,
                                         const juce::Array<juce::PropertyComponent*>& components,
                                         const juce::String& title)
{
    if (components.isEmpty())
        return;

    for (auto* component : components)
    {
        // Null rows are not styled but are still passed on to the panel.
        if (component == nullptr)
            continue;

        component->setPreferredHeight (rowHeight);
        component->setOpaque (false);
        component->setColour (juce::PropertyComponent::labelTextColourId, juce::Colours::white);

        // Children are made transparent too, so the panel background shows through the whole row.
        for (auto* child : component->getChildren())
            child->setOpaque (false);
    }

    panel.addSection (title, components, true, -1);
}
