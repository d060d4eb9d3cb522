#pragma once

#include "model/ChangeTransporter.h"

#include <juce_gui_basics/juce_gui_basics.h>

class ContextEditorManagerScene;
class ContextEditorSource;

/** The editor's registry of which editable object has the focus: a set of scenes, one of
    them current, each an ordered set of sources whose last member is the current source.
    Every change of a scene's membership and of the current scene sends a change message.
    Message thread only; the lock is held while a scene's membership changes. */
class ContextEditorManager : public ChangeTransporter
{
public:
    /** Implemented by the component that hands the manager to the views inside it. */
    class Source
    {
    public:
        virtual ~Source() = default;
        virtual ContextEditorManager* getContextEditorManager() = 0;
    };

    ContextEditorManager() = default;
    ~ContextEditorManager() override;

    /** Makes the scene current; a change message when it differs from the current one. */
    void setCurrentScene (ContextEditorManagerScene* scene);
    /** Null when none is set or it no longer exists. */
    ContextEditorManagerScene* getCurrentScene() const { return currentScene.get(); }

    /** Takes the source out of every scene, the last scene first; true when it was the
        current source of any of them. */
    bool removeSource (ContextEditorSource* source);

    /** The manager of the nearest Source above the component (its parent first); null
        when there is none. */
    static ContextEditorManager* findManager (juce::Component* component);

    const juce::Array<ContextEditorManagerScene*>& getScenes() const noexcept { return scenes; }
    juce::CriticalSection& getLock() noexcept { return lock; }

private:
    friend class ContextEditorManagerScene;

    juce::Array<ContextEditorManagerScene*> scenes;
    juce::CriticalSection lock;
    juce::WeakReference<ContextEditorManagerScene> currentScene;

    JUCE_DECLARE_WEAK_REFERENCEABLE (ContextEditorManager)
    JUCE_DECLARE_NON_COPYABLE (ContextEditorManager)
};
