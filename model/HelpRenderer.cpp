/*
 * Keeps at most one pending help request, either a component or a help source, in weak pointers
 * that empty themselves when the target is destroyed. Each deferred request clears the other slot
 * and restarts the timer, so only the last request made within the delay is shown. When the timer
 * fires, showPendingHelpNow empties both slots and stops the timer before calling the virtual
 * showHelp overloads. The static helpers let a control reach the nearest renderer among its
 * parents.
 */
#include "model/HelpRenderer.h"

HelpRenderer::~HelpRenderer()
{
    stopTimer();
    pendingSource = nullptr;
    pendingComponent = nullptr;
}

void HelpRenderer::showHelp (HelpCompSource*) {}
void HelpRenderer::showHelp (juce::Component*) {}
void HelpRenderer::editHelpValue() {}

void HelpRenderer::showHelpDeferred (juce::Component* component)
{
    pendingSource = nullptr;
    pendingComponent = component;

    // Each request restarts the timer: with the default 500 ms, a second request 100 ms after the
    // first shows its help 500 ms after the second, and the first is never shown.
    if (component == nullptr)
        stopTimer();
    else
        startTimer (getHelpDelay());
}

void HelpRenderer::showHelpDeferred (HelpCompSource* source)
{
    pendingComponent = nullptr;
    pendingSource = source;

    if (source == nullptr)
        stopTimer();
    else
        startTimer (getHelpDelay());
}

juce::Component* HelpRenderer::getPendingComponent() const
{
    if (auto* component = pendingComponent.getComponent())
        return component;
    // A pending source that is also a component is reported as the pending component.
    return dynamic_cast<juce::Component*> (pendingSource.get());
}

void HelpRenderer::showPendingHelpNow()
{
    // Take both out first: showing help may request help again.
    auto* component = pendingComponent.getComponent();
    auto* source = pendingSource.get();
    pendingComponent = nullptr;
    pendingSource = nullptr;
    stopTimer();

    if (component != nullptr)
        showHelp (component);

    if (source != nullptr)
        showHelp (source);
}

HelpRenderer* HelpRenderer::findRenderer (juce::Component* start)
{
    // The search starts at the parent, so `start` is never returned even when it is a renderer
    // itself.
    if (start != nullptr)
        for (auto* c = start->getParentComponent(); c != nullptr; c = c->getParentComponent())
            if (auto* renderer = dynamic_cast<HelpRenderer*> (c))
                return renderer;

    return nullptr;
}

void HelpRenderer::showHelpFor (HelpCompSource* source, juce::Component* start, bool deferred)
{
    auto* renderer = findRenderer (start);

    if (renderer == nullptr)
        return;

    if (deferred)
        renderer->showHelpDeferred (source);
    else if (source != nullptr)
        renderer->showHelp (source);
}

void HelpRenderer::editHelpValueFor (juce::Component* start)
{
    if (auto* renderer = findRenderer (start))
        renderer->editHelpValue();
}
