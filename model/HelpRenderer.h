#pragma once

#include "model/HelpCompSource.h"

#include <juce_gui_basics/juce_gui_basics.h>

/** Mix-in of the views that show help (the editor window, the status bar): shows help for a
    component or a help source once the help delay has passed since the last request, so
    sweeping the mouse over several controls shows help only for the last one. At most one
    thing is pending; things destroyed while pending are not shown. */
class HelpRenderer : private juce::Timer
{
public:
    HelpRenderer() = default;
    ~HelpRenderer() override;

    /** Shows the help view the source makes; nothing by default. */
    virtual void showHelp (HelpCompSource* source);

    /** Shows the help text of the component (its help key is its name); nothing by default. */
    virtual void showHelp (juce::Component* component);

    /** Opens the value editor of what the help area shows; nothing by default. */
    virtual void editHelpValue();

    /** Milliseconds between the last request and the help shown. */
    virtual int getHelpDelay() { return 500; }

    /** Shows the component's help after the delay, replacing anything pending; null cancels. */
    void showHelpDeferred (juce::Component* component);

    /** Shows the source's help after the delay, replacing anything pending; null cancels. */
    void showHelpDeferred (HelpCompSource* source);

    /** Asks the nearest HelpRenderer above `start` (not `start` itself) to show the source's
        help, after the delay when deferred (a null source then cancels), else at once. */
    static void showHelpFor (HelpCompSource* source, juce::Component* start, bool deferred);

    /** The nearest HelpRenderer above `start` opens its value editor. */
    static void editHelpValueFor (juce::Component* start);

    /** The nearest HelpRenderer among the parents of `start`, or null. */
    static HelpRenderer* findRenderer (juce::Component* start);

    /** True while something waits for the delay to pass. */
    bool isHelpPending() const { return isTimerRunning(); }

    /** The component whose help waits for the delay (a pending source when it is a
        component), or null. */
    juce::Component* getPendingComponent() const;

    /** Shows what is pending without waiting (what the timer does when the delay is over),
        then returns to idle. */
    void showPendingHelpNow();

private:
    void timerCallback() override { showPendingHelpNow(); }

    juce::WeakReference<HelpCompSource> pendingSource;
    juce::Component::SafePointer<juce::Component> pendingComponent;
};
