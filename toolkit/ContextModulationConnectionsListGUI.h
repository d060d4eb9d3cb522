#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

class ModulationConnection;
class ModulationConnectionSource;

/** The modulation connections of one source (an effect element), one row per connection,
    each the view that the connection makes of itself. It follows the source's change
    messages and rebuilds only when the connections differ from those shown (compared by
    identity and order). Its height is the sum of its rows' heights, each counted as at
    least half a unit, so that the view that holds it can grow with it; without
    connections it has no rows and a height of 0. */
class ContextModulationConnectionsListGUI : public juce::ChangeListener,
                                            public juce::Component
{
public:
    explicit ContextModulationConnectionsListGUI (ModulationConnectionSource* source);
    ~ContextModulationConnectionsListGUI() override;

    /** The rebuild; the broadcaster is not looked at. */
    void changeListenerCallback (juce::ChangeBroadcaster*) override;
    /** Stacks the rows at full width and their own heights, the first connection's on top. */
    void resized() override;

    int getNumRows() const noexcept { return rows.size(); }

private:
    juce::WeakReference<ModulationConnectionSource> source;
    juce::OwnedArray<juce::Component> rows;   // last connection first
    juce::Array<ModulationConnection*> shown;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ContextModulationConnectionsListGUI)
};
