#pragma once

#include <juce_core/juce_core.h>

class ContextEditorManager;
class ContextEditorSource;

/** An ordered set of context-editor sources of one manager; the last member is the
    current source. It joins its manager's scenes when made and leaves them when destroyed.
    The members are only compared, never called. */
class ContextEditorManagerScene
{
public:
    explicit ContextEditorManagerScene (ContextEditorManager& manager);
    ~ContextEditorManagerScene();

    /** Whether the source is the last member; for an empty scene, whether it is null. */
    bool isCurrent (const ContextEditorSource* source) const;

    /** Moves the source to the end (it becomes current); a change message of the manager.
        Nothing once the manager is gone. */
    void addSource (ContextEditorSource* source);
    /** Takes every occurrence out; a change message of the manager. */
    void removeSource (ContextEditorSource* source);

    const juce::Array<ContextEditorSource*>& getSources() const noexcept { return sources; }
    ContextEditorManager* getManager() const { return manager.get(); }

private:
    juce::Array<ContextEditorSource*> sources;
    juce::WeakReference<ContextEditorManager> manager;

    JUCE_DECLARE_WEAK_REFERENCEABLE (ContextEditorManagerScene)
    JUCE_DECLARE_NON_COPYABLE (ContextEditorManagerScene)
};
