#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

class ContextEditorManager;
class ContextEditorManagerScene;

/** The mix-in of editable objects that become the current context editor source when one
    of their views is clicked: a view adds the source as its mouse listener, and a press
    registers the source with the manager found above that view. A source that leaves
    (into the trash) remembers whether it was current, and coming back restores that. */
class ContextEditorSource : public virtual juce::MouseListener,
                            public virtual juce::ComponentListener
{
public:
    ContextEditorSource() = default;
    ~ContextEditorSource() override;

    /** Registers with the manager above the pressed component. */
    void mouseDown (const juce::MouseEvent& event) override;

    /** A new editor of the object for the context area, owned by the caller. */
    virtual std::unique_ptr<juce::Component> createContextEditor() = 0;
    /** The key text of that editor's kind. */
    virtual juce::String getContextEditorType() = 0;

    /** Follows a view moved into another editor: takes that editor's manager and scene. */
    void componentParentHierarchyChanged (juce::Component& component) override;

    /** Registers with the manager above the component (its parent first). */
    void activateFrom (juce::Component* component);
    /** Joins the manager's current scene as its current source. */
    void registerWith (ContextEditorManager* manager);
    /** Leaves its scene (or every scene of its manager); returns, and remembers, whether
        it was the current source. */
    bool unregister();
    /** When it was current before unregister, becomes current again; forgets the flag. */
    void restoreRegistration();

    ContextEditorManagerScene* getScene() const;
    ContextEditorManager* getManager() const;
    bool wasCurrentSource() const noexcept { return wasCurrent; }
    /** Whether the source is a member of its scene. */
    bool isRegistered() const;

private:
    bool wasCurrent = false;
    juce::WeakReference<ContextEditorManagerScene> scene;
    juce::WeakReference<ContextEditorManager> manager;

    JUCE_DECLARE_WEAK_REFERENCEABLE (ContextEditorSource)
};
