/*
 * Lets an object join the current scene of the manager found above a clicked component, and leave
 * it. On leaving, the object remembers whether it was current, and it returns only if it was.
 * Scene and manager are held weakly, so either may be destroyed first. The scene is used when it
 * still exists; otherwise the manager removes the source from every scene.
 */
#include "model/ContextEditorSource.h"

#include "model/ContextEditorManager.h"
#include "model/ContextEditorManagerScene.h"

ContextEditorSource::~ContextEditorSource()
{
    // Leaving keeps the scene free of stale entries that a later source could be mistaken
    // for (a new object may be built at the same address).
    masterReference.clear();
    if (auto* s = scene.get())
        s->removeSource (this);
    else if (auto* m = manager.get())
        m->removeSource (this);
    scene = nullptr;
    manager = nullptr;
}

void ContextEditorSource::mouseDown (const juce::MouseEvent& event)
{
    activateFrom (event.eventComponent);
}

void ContextEditorSource::activateFrom (juce::Component* component)
{
    for (auto* c = component != nullptr ? component->getParentComponent() : nullptr; c != nullptr;
         c = c->getParentComponent())
        if (auto* source = dynamic_cast<ContextEditorManager::Source*> (c))
        {
            registerWith (source->getContextEditorManager());
            return;
        }
}

void ContextEditorSource::registerWith (ContextEditorManager* newManager)
{
    manager = newManager;
    // A current scene found here replaces the remembered one; with no current scene the old scene
    // stays.
    if (auto* m = manager.get())
        if (auto* current = m->getCurrentScene(); current != nullptr && current != scene.get())
            scene = current;

    if (auto* s = scene.get())
        s->addSource (this);
}

bool ContextEditorSource::unregister()
{
    if (auto* s = scene.get())
    {
        // An empty scene does not count as current, because isCurrent answers true there only for
        // null.
        wasCurrent = ! s->getSources().isEmpty() && s->isCurrent (this);
        s->removeSource (this);
    }
    else if (auto* m = manager.get())
    {
        wasCurrent = m->removeSource (this);
    }
    else
    {
        wasCurrent = false;
    }
    return wasCurrent;
}

void ContextEditorSource::restoreRegistration()
{
    // Only a source that was current when it left is added back at the end, so it is current
    // again; the flag resets either way, so a second call adds nothing.
    if (wasCurrent)
        if (auto* s = scene.get())
            s->addSource (this);
    wasCurrent = false;
}

void ContextEditorSource::componentParentHierarchyChanged (juce::Component& component)
{
    // Unlike activateFrom, this adopts the new manager and scene without joining, unless
    // restoreRegistration finds the source was current.
    for (auto* c = component.getParentComponent(); c != nullptr; c = c->getParentComponent())
    {
        if (auto* source = dynamic_cast<ContextEditorManager::Source*> (c))
        {
            auto* m = source->getContextEditorManager();
            if (m != nullptr && m != manager.get())
                manager = m;
            if (auto* mm = manager.get())
                if (auto* current = mm->getCurrentScene(); current != nullptr && current != scene.get())
                    scene = current;
            restoreRegistration();
            return;
        }
    }
}

ContextEditorManagerScene* ContextEditorSource::getScene() const { return scene.get(); }
ContextEditorManager* ContextEditorSource::getManager() const { return manager.get(); }

bool ContextEditorSource::isRegistered() const
{
    auto* s = scene.get();
    // A scene that still exists but no longer lists the source counts as unregistered.
    return s != nullptr && s->getSources().contains (const_cast<ContextEditorSource*> (this));
}
