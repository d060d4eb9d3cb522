/*
 * A parameter slider that also takes drops of modulation sources. acceptedSources keeps only the
 * dragged modulation sources the parameter can connect, and that list decides both the interest in
 * a drag and what a drop connects. The drop zones are painted over the slider's own child
 * painting.
 */
#include "toolkit/ToolbarSlider.h"

#include "model/LockSource.h"
#include "model/ModulationConnection.h"
#include "model/Parameter.h"
#include "model/TarnwellTreeItemDragAndDropComponent.h"

ToolbarSlider::ToolbarSlider (Parameter* parameter, const juce::String& label, bool alwaysShowValue)
    : ParameterSlider (parameter, label, alwaysShowValue),
      TarnwellDragAndDropTarget (this)
{
}

ToolbarSlider::~ToolbarSlider() = default;

juce::Array<ModulationSource*> ToolbarSlider::acceptedSources (TarnwellTreeItemDragAndDropComponent* holder) const
{
    juce::Array<ModulationSource*> sources;
    auto* p = getParameter();
    if (p == nullptr || holder == nullptr)
        return sources;

    // Objects that are not modulation sources are skipped silently.
    for (auto* object : holder->getDraggedObjects())
        if (auto* source = dynamic_cast<ModulationSource*> (object))
            if (p->canConnect (source))
                sources.add (source);
    return sources;
}

bool ToolbarSlider::isInterestedInVirtualDrag (TarnwellTreeItemDragAndDropComponent* holder)
{
    return ! acceptedSources (holder).isEmpty();
}

void ToolbarSlider::virtualItemDropped (int, int, TarnwellTreeItemDragAndDropComponent* holder)
{
    const auto sources = acceptedSources (holder);
    auto* p = getParameter();
    if (sources.isEmpty() || p == nullptr)
        return;

    // The connection is made under the processing lock found for this component and is recorded in
    // the holder's history.
    const juce::ScopedLock lock (LockSource::findProcessLock (this));
    p->addModulations (sources, false, holder->getHistory());
}

void ToolbarSlider::paintOverChildren (juce::Graphics& g)
{
    ParameterSlider::paintOverChildren (g);
    paintDropZones (g);
}
