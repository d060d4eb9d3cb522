// Which editable object is the current context editor source.
#include "model/ContextEditorManager.h"
#include "model/ContextEditorManagerScene.h"
#include "model/ContextEditorSource.h"

#include <gtest/gtest.h>

namespace
{
    struct TestSource : ContextEditorSource
    {
        // Both overrides return fixed results: an empty component and the type "test". That keeps
        // these tests on which source is registered and current, not on the editor a source
        // builds.
        std::unique_ptr<juce::Component> createContextEditor() override { return std::make_unique<juce::Component>(); }
        juce::String getContextEditorType() override { return "test"; }
    };

    /** Stands in for the editor window: provides the manager, whose one scene is current. */
    struct Editor : juce::Component, ContextEditorManager::Source
    {
        // The scene is made current before any source activates, and both views are children of
        // this component. A click from viewA or viewB therefore reaches a manager; the test at 64
        // shows that a view without such an ancestor reaches none.
        Editor()
        {
            manager.setCurrentScene (&scene);
            for (auto* v : { &viewA, &viewB })
                addAndMakeVisible (v);
        }
        ContextEditorManager* getContextEditorManager() override { return &manager; }

        ContextEditorManager manager;
        // This member is declared after manager, so it is constructed after the manager it is
        // handed and destroyed before it.
        ContextEditorManagerScene scene { manager };
        juce::Component viewA, viewB;
    };

    // a is activated twice with b in between. The scene must move a to the end rather than list it
    // a second time.
    TEST (ContextEditor, theLastClickedSourceIsCurrentWithoutDuplicates)
    {
        Editor editor;
        TestSource a, b;
        a.activateFrom (&editor.viewA);
        b.activateFrom (&editor.viewB);
        EXPECT_TRUE (editor.scene.isCurrent (&b));

        a.activateFrom (&editor.viewA);
        EXPECT_TRUE (editor.scene.isCurrent (&a));
        // The list's last entry is the current source, so after a's second click the order is b
        // then a.
        EXPECT_EQ (editor.scene.getSources(), (juce::Array<ContextEditorSource*> { &b, &a }));
    }

    TEST (ContextEditor, aCurrentSourceTakenOutAndRestoredIsCurrentAgain)
    {
        Editor editor;
        TestSource a, b;
        a.activateFrom (&editor.viewA);
        b.activateFrom (&editor.viewB);

        // b is current, so unregister reports true and the remaining source a becomes current.
        EXPECT_TRUE (b.unregister());
        EXPECT_TRUE (editor.scene.isCurrent (&a));
        b.restoreRegistration();
        EXPECT_TRUE (editor.scene.isCurrent (&b));
        // Restoring a source that was current makes it current again and clears its was-current
        // flag.
        EXPECT_FALSE (b.wasCurrentSource());

        EXPECT_FALSE (a.unregister());   // not current: not re-added
        a.restoreRegistration();
        EXPECT_EQ (editor.scene.getSources(), (juce::Array<ContextEditorSource*> { &b }));
    }

    // view's only ancestor is a plain component that provides no manager. Activation therefore
    // finds neither manager nor scene, and a source that never joined has nothing to unregister.
    TEST (ContextEditor, aClickOutsideAnEditorChangesNothing)
    {
        juce::Component outside, view;
        outside.addAndMakeVisible (view);
        TestSource a;
        a.activateFrom (&view);
        EXPECT_EQ (a.getManager(), nullptr);
        EXPECT_EQ (a.getScene(), nullptr);
        EXPECT_FALSE (a.unregister());
    }

    TEST (ContextEditor, anEmptySceneCountsNullAsCurrent)
    {
        ContextEditorManager manager;
        ContextEditorManagerScene scene (manager);
        TestSource a;
        // With no sources, the scene reports null as current and no real source as current.
        EXPECT_TRUE (scene.isCurrent (nullptr));
        EXPECT_FALSE (scene.isCurrent (&a));
    }

    TEST (ContextEditor, aDestroyedSourceLeavesItsScene)
    {
        Editor editor;
        TestSource a;
        a.activateFrom (&editor.viewA);
        {
            // b is destroyed at the end of this block while it is current. The scene must drop it
            // and hand currency back to a.
            TestSource b;
            b.activateFrom (&editor.viewB);
        }
        EXPECT_EQ (editor.scene.getSources(), (juce::Array<ContextEditorSource*> { &a }));
        EXPECT_TRUE (editor.scene.isCurrent (&a));
    }

    TEST (ContextEditor, membershipChangesAreAnnounced)
    {
        Editor editor;
        struct Counter : juce::ChangeListener
        {
            void changeListenerCallback (juce::ChangeBroadcaster*) override { ++count; }
            int count = 0;
        } counter;
        editor.manager.addChangeListener (&counter);
        // This flushes any message queued before counting starts, and count is reset, so only the
        // activation below is counted. One activation must yield exactly one notification.
        editor.manager.dispatchPendingMessages();
        counter.count = 0;

        TestSource a;
        a.activateFrom (&editor.viewA);
        editor.manager.dispatchPendingMessages();
        EXPECT_EQ (counter.count, 1);
        // counter was declared after editor, so it is destroyed first. Removing it here keeps the
        // manager from holding a pointer to a gone listener.
        editor.manager.removeChangeListener (&counter);
    }
}
