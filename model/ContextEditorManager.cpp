/*
 * Keeps the scenes of the context editor and which one is current, and finds the manager a
 * component belongs to by walking up its parents.
 */
#include "model/ContextEditorManager.h"

#include "model/ContextEditorManagerScene.h"

ContextEditorManager::~ContextEditorManager()
{
    // Clearing weak references first makes scenes and sources that outlive the manager see it as
    // gone, so their later calls do nothing; the scenes themselves are not deleted.
    masterReference.clear();
    scenes.clear();
}

void ContextEditorManager::setCurrentScene (ContextEditorManagerScene* scene)
{
    if (currentScene.get() == scene)
        return;
    currentScene = scene;
    sendChangeMessage();
}

bool ContextEditorManager::removeSource (ContextEditorSource* source)
{
    bool wasCurrent = false;
    for (int i = scenes.size(); --i >= 0;)
    {
        auto* scene = scenes.getUnchecked (i);
        // An empty scene must not count, since isCurrent answers true there for a null source.
        if (! scene->getSources().isEmpty() && scene->isCurrent (source))
            wasCurrent = true;
        scene->removeSource (source);
    }
    return wasCurrent;
}

ContextEditorManager* ContextEditorManager::findManager (juce::Component* component)
{
    for (auto* c = component != nullptr ? component->getParentComponent() : nullptr; c != nullptr;
         c = c->getParentComponent())
        if (auto* source = dynamic_cast<Source*> (c))
            return source->getContextEditorManager();
    return nullptr;
}
