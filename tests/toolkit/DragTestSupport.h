#pragma once

#include "model/HistorySource.h"
#include "model/TarnwellTreeItemDragAndDropComponent.h"
#include "model/VEXOHistory.h"
#include "toolkit/AudioDragAndDropContainer.h"
#include "toolkit/TarnwellDragAndDropTarget.h"

#include <optional>
#include <vector>

/** A window that is what the editor is to drags: the drag container and the history
    source of everything inside it. */
struct DragWindow : juce::Component,
                    HistorySource,
                    AudioDragAndDropContainer
{
    DragWindow() { setSize (400, 200); setOpaque (true); }
    void paint (juce::Graphics& g) override { g.fillAll (juce::Colours::darkgrey); }
    VEXOHistory* getHistory() override { return &history; }
    VEXOHistory history;
};

/** A drop target that paints a black background under its highlight and records the drops
    and the order in which the container tells it of drags. */
struct RecordingTarget : juce::Component,
                         TarnwellDragAndDropTarget
{
    struct Drop
    {
        int x, y;
        juce::StringArray files;
        VEXOHistory* history;
    };

    RecordingTarget() : TarnwellDragAndDropTarget (this) { setSize (100, 40); }

    void paint (juce::Graphics& g) override { g.fillAll (juce::Colours::black); }
    void paintOverChildren (juce::Graphics& g) override { paintDropZones (g); }

    bool isInterestedInVirtualDrag (TarnwellTreeItemDragAndDropComponent* holder) override
    {
        ++interestTests;
        return interest.value_or (TarnwellDragAndDropTarget::isInterestedInVirtualDrag (holder));
    }
    bool acceptsTreeItems() override { return treeItems; }
    bool acceptsPluginChainElements() override { return pluginChainElements; }

    void virtualItemDropped (int x, int y, TarnwellTreeItemDragAndDropComponent* holder) override
    {
        drops.push_back ({ x, y, holder->getFileNames(), holder->getHistory() });
    }

    std::optional<bool> interest;  // the answer for the holder; unset: the default's
    bool treeItems = true;
    bool pluginChainElements = true;
    int interestTests = 0;
    std::vector<Drop> drops;
};

inline juce::DragAndDropTarget::SourceDetails describedAs (const juce::String& description,
                                                           juce::Point<int> position = {})
{
    return { juce::var (description), TarnwellTreeItemDragAndDropComponent::getInstance(), position };
}
