/*
 * Shows one row per modulation connection of a source, with the first connection at the top. The
 * rows are rebuilt whenever the source broadcasts a change and its connection list differs from
 * the one last shown; connections that make no component get no row.
 */
#include "toolkit/ContextModulationConnectionsListGUI.h"

#include "model/ModulationConnectionSource.h"
#include "toolkit/TarnyLook.h"

ContextModulationConnectionsListGUI::ContextModulationConnectionsListGUI (ModulationConnectionSource* s)
    : source (s)
{
    if (s != nullptr)
        s->addChangeListener (this);
    // Builds the first rows at once; with a null source this returns without rows.
    changeListenerCallback (nullptr);
}

ContextModulationConnectionsListGUI::~ContextModulationConnectionsListGUI()
{
    if (auto* s = source.get())
        s->removeChangeListener (this);
    rows.clear();
}

void ContextModulationConnectionsListGUI::changeListenerCallback (juce::ChangeBroadcaster*)
{
    auto* s = source.get();
    if (s == nullptr)
        return;

    const auto connections = s->getAllModulationConnections();
    // Skipping an unchanged list keeps the existing rows, so repeated broadcasts do not recreate
    // them.
    if (connections == shown)
        return;

    rows.clear();
    int total = 0;
    for (int i = connections.size(); --i >= 0;)
    {
        auto* connection = connections.getUnchecked (i);
        auto view = connection != nullptr ? connection->createComponent() : nullptr;
        if (view == nullptr)
            continue;
        total += juce::jmax (TarnyLook::unitSize / 2, view->getHeight());
        addAndMakeVisible (*view);
        rows.add (view.release());
    }

    // setSize calls resized only when the size changes, so an unchanged height needs the direct
    // call.
    if (getHeight() != total)
        setSize (getWidth(), total);
    else
        resized();

    shown = connections;
}

void ContextModulationConnectionsListGUI::resized()
{
    int y = 0;
    for (int i = rows.size(); --i >= 0;)
    {
        auto* row = rows.getUnchecked (i);
        row->setBounds (0, y, getWidth(), row->getHeight());
        y += row->getHeight();
    }
}
