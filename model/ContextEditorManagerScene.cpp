/*
 * A scene joins its manager's list when built and leaves it when destroyed; membership changes
 * under the manager's lock, then the change message goes out after the lock is released.
 */
#include "model/ContextEditorManagerScene.h"

#include "model/ContextEditorManager.h"

ContextEditorManagerScene::ContextEditorManagerScene (ContextEditorManager& m)
    : manager (&m)
{
    m.scenes.add (this);
}

ContextEditorManagerScene::~ContextEditorManagerScene()
{
    // Cleared first so that sources holding this scene weakly see it as gone.
    masterReference.clear();
    if (auto* m = manager.get())
        m->scenes.removeAllInstancesOf (this);
}

bool ContextEditorManagerScene::isCurrent (const ContextEditorSource* source) const
{
    if (sources.isEmpty())
        return source == nullptr;
    return sources.getLast() == source;
}

void ContextEditorManagerScene::addSource (ContextEditorSource* source)
{
    auto* m = manager.get();
    if (m == nullptr)
        return;
    {
        const juce::ScopedLock sl (m->getLock());
        // Removing before adding keeps each source in once, and moves an existing one to the end.
        sources.removeAllInstancesOf (source);
        sources.add (source);
    }
    m->sendChangeMessage();
}

void ContextEditorManagerScene::removeSource (ContextEditorSource* source)
{
    auto* m = manager.get();
    if (m == nullptr)
        return;
    {
        const juce::ScopedLock sl (m->getLock());
        sources.removeAllInstancesOf (source);
    }
    m->sendChangeMessage();
}
