#pragma once

#include "toolkit/ParameterSlider.h"
#include "toolkit/TarnwellDragAndDropTarget.h"

class ModulationSource;

/** The parameter control that the toolbars and the element's editor place: a parameter
    slider that is also a drop target. It wants only drags that carry a modulation source
    its parameter accepts, and a drop connects those sources; everything else (presets,
    items, files) is declined and veiled while it is dragged over the control. */
class ToolbarSlider : public ParameterSlider,
                      public TarnwellDragAndDropTarget
{
public:
    ToolbarSlider (Parameter* parameter, const juce::String& label, bool alwaysShowValue);
    ~ToolbarSlider() override;

    bool isInterestedInVirtualDrag (TarnwellTreeItemDragAndDropComponent* holder) override;
    /** Connects the accepted sources to the parameter, in the drop's undo history. */
    void virtualItemDropped (int x, int y, TarnwellTreeItemDragAndDropComponent* holder) override;

    bool acceptsTreeItems() override { return false; }
    bool acceptsPluginChainElements() override { return false; }
    bool isInterestedInFileDrag (const juce::StringArray&) override { return false; }

    void paintOverChildren (juce::Graphics& g) override;

private:
    /** The dragged modulation sources that the parameter accepts. */
    juce::Array<ModulationSource*> acceptedSources (TarnwellTreeItemDragAndDropComponent* holder) const;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ToolbarSlider)
};
