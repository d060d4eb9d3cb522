/*
 * Tests renaming a namable object and the label that edits its name. The Named subclass counts
 * nameChanged calls, and a ChangeWatcher records whether the object sent a change message, so each
 * test checks both the override hook and the broadcast. Parameterised cases start every object at
 * "start" and then compare the new name, the rename count and whether a message arrived. The label
 * tests cover committed edits and following the object's renames and read-only flag once pending
 * messages are dispatched. They also cover opening the editor for a pending edit and going on
 * working after the object is destroyed.
 */
#include "MessagePump.h"

#include "model/SimpleNamableObject.h"
#include "toolkit/NamableObjectLabel.h"

#include <gtest/gtest.h>

namespace
{
    // Counts each rename, then calls the base, so the base's own handling and its change message
    // still happen.
    class Named : public SimpleNamableObject
    {
    public:
        void nameChanged() override
        {
            ++renames;
            SimpleNamableObject::nameChanged();
        }

        int renames = 0;
    };

    // One rename: a test name, the name set after "start", the notifyAlways flag, and whether
    // nameChanged and a message are expected.
    struct RenameCase
    {
        const char* name;
        const char* newName;
        bool notifyAlways;
        bool announced;
    };

    // Against "start": SameName shows an identical name announces nothing unless forced; CaseOnly
    // shows "Start" counts as a change, so the comparison is case-sensitive; Emptied shows an
    // empty name is still a change.
    const RenameCase renameCases[] = {
        { "NewName", "other", false, true },
        { "SameName", "start", false, false },
        { "SameNameForced", "start", true, true },
        { "CaseOnly", "Start", false, true },
        { "Emptied", "", false, true },
    };

    class Renaming : public ::testing::TestWithParam<RenameCase>
    {
    };

    TEST_P (Renaming, AnnouncesOnlyRealChangesUnlessForced)
    {
        const auto& c = GetParam();
        Named object;
        object.setName ("start", false);
        // Clears the count left by the first rename, so only the rename under test is counted.
        object.renames = 0;
        ChangeWatcher watcher (object);

        object.setName (c.newName, c.notifyAlways);

        EXPECT_EQ (object.getName(), c.newName);
        EXPECT_EQ (object.renames, c.announced ? 1 : 0);
        EXPECT_EQ (watcher.messageArrived(), c.announced);
    }

    // Each generated test is named after its case's name field.
    INSTANTIATE_TEST_SUITE_P (Cases, Renaming, ::testing::ValuesIn (renameCases),
                              [] (const auto& info) { return std::string (info.param.name); });

    // A fresh object is not read-only, so the first call leaves the flag unchanged and still must
    // send a message.
    TEST (SimpleNamableObject, ReadOnlyIsAnnouncedEvenWithoutChange)
    {
        Named object;
        ChangeWatcher watcher (object);

        object.setNameReadOnly (false);
        EXPECT_FALSE (object.isNameReadOnly());
        EXPECT_TRUE (watcher.messageArrived());

        // Clears the first message so the second expectation concerns only the second call.
        watcher.reset();
        object.setNameReadOnly (true);
        EXPECT_TRUE (object.isNameReadOnly());
        EXPECT_TRUE (watcher.messageArrived());
    }

    TEST (NamableObjectLabel, ACommittedEditRenamesTheObject)
    {
        Named object;
        object.setName ("first");
        NamableObjectLabel label (&object);
        EXPECT_EQ (label.getText(), "first");
        EXPECT_TRUE (label.isEditableOnDoubleClick());
        EXPECT_FALSE (label.isEditableOnSingleClick());

        // With sendNotificationSync the label's text-changed handling runs within this call, so
        // the object is renamed without dispatching any messages.
        label.setText ("second", juce::sendNotificationSync);
        EXPECT_EQ (object.getName(), "second");

        // An edit that leaves the text as it is renames nothing.
        ChangeWatcher watcher (object);
        object.renames = 0;
        label.setText ("second", juce::sendNotificationSync);
        EXPECT_EQ (object.renames, 0);
        EXPECT_FALSE (watcher.messageArrived());
    }

    TEST (NamableObjectLabel, FollowsRenamesAndTheReadOnlyFlagOfTheObject)
    {
        Named object;
        NamableObjectLabel label (&object);

        // Counts the label's own text-changed callbacks, to show a rename taken over from the
        // object fires none.
        struct Counter : juce::Label::Listener
        {
            void labelTextChanged (juce::Label*) override { ++calls; }
            int calls = 0;
        } counter;
        label.addListener (&counter);

        object.setName ("renamed");
        // The label takes over the new name only once the object's pending messages are
        // dispatched.
        object.dispatchPendingMessages();
        EXPECT_EQ (label.getText(), "renamed");
        EXPECT_EQ (counter.calls, 0); // taken over without a notification

        object.setNameReadOnly (true);
        object.dispatchPendingMessages();
        EXPECT_FALSE (label.isEditableOnDoubleClick());

        object.setNameReadOnly (false);
        object.dispatchPendingMessages();
        EXPECT_TRUE (label.isEditableOnDoubleClick());

        label.removeListener (&counter);
    }

    // The edit is requested before the label exists; showing the label inside a parent must open
    // its editor and clear the object's pending flag.
    TEST (NamableObjectLabel, OpensItsEditorWhenItAppearsForAPendingEdit)
    {
        Named object;
        object.setName ("fresh");
        object.setEditPending();

        juce::Component parent;
        parent.setSize (200, 50);
        NamableObjectLabel label (&object);
        label.setBounds (0, 0, 200, 20);
        // Starts hidden so that the change to visible is what opens the editor.
        label.setVisible (false);
        parent.addChildComponent (label);

        label.setVisible (true);

        EXPECT_FALSE (object.isEditPending());
        EXPECT_TRUE (label.isBeingEdited());
    }

    // Once the object is destroyed the label reports no object, and an edit changes only the
    // label's own text.
    TEST (NamableObjectLabel, OutlivesItsObjectHarmlessly)
    {
        auto object = std::make_unique<Named>();
        object->setName ("gone soon");
        NamableObjectLabel label (object.get());

        object.reset();
        EXPECT_EQ (label.getObject(), nullptr);
        label.setText ("edited", juce::sendNotificationSync);
        label.setVisible (true);
        EXPECT_EQ (label.getText(), "edited");
    }
}
