// Audio items: persistence, flags, duplicates, trash moves and drops.
#include "ParameterTestSupport.h"

#include "model/AudioItem.h"
#include "model/AudioItemList.h"
#include "model/ContextEditorManager.h"
#include "model/ContextEditorManagerScene.h"
#include "model/OwnedList.h"
#include "model/Preset.h"
#include "model/SimpleTaggedItem.h"
#include "model/TarnwellTreeItemDragAndDropComponent.h"
#include "model/TrashList.h"

#include <gtest/gtest.h>

namespace
{
    struct TestItem : AudioItem
    {
        explicit TestItem (const juce::String& name = "clipper") { setName (name); }
        void prepareToPlay (double) override {}
        void releaseResources() override { ++releases; }
        int releases = 0;
    };

    /** The list type this system never builds, made here to reach the list operations. */
    struct ItemList : OwnedList<AudioItem>, AudioItemList
    {
        AudioItem* createItemFromXml (const juce::XmlElement& element, int index, VEXOHistory* history) override
        {
            auto* item = new TestItem (juce::String());
            item->readXml (element, 1, history);
            if (! item->moveTo (this, index, history))
            {
                delete item;
                return nullptr;
            }
            return item;
        }
    };

    juce::String oneLine (const juce::XmlElement& e)
    {
        return e.toString (juce::XmlElement::TextFormat().singleLine().withoutHeader());
    }

    const juce::Uuid fixedId ("00112233445566778899aabbccddeeff");

    //==============================================================================
    TEST (AudioItem, savesFlagsNameAndIdAndLoadsThemBack)
    {
        TestItem item;
        item.setId (fixedId);
        item.setMuted (true);

        juce::XmlElement parent ("state");
        item.save (parent, 0);
        EXPECT_EQ (oneLine (parent), "<state><audioitem type=\"audioitem\" id=\"00112233445566778899aabbccddeeff\" "
                                     "muted=\"1\" soloed=\"0\" name=\"clipper\"/></state>");

        TestItem back ("other");
        back.setSoloed (true);
        back.load (parent, 0, nullptr);
        EXPECT_EQ (back.getName(), juce::String ("clipper"));
        EXPECT_EQ (back.getId(), fixedId);
        EXPECT_TRUE (back.isMuted());
        EXPECT_FALSE (back.isSoloed());
    }

    TEST (AudioItem, missingAttributesClearFlagsButKeepNameAndId)
    {
        TestItem item;
        item.setId (fixedId);
        item.setMuted (true);
        item.setSoloed (true);

        item.readXml (*juce::parseXML ("<audioitem/>"), 0, nullptr);
        EXPECT_FALSE (item.isMuted());
        EXPECT_FALSE (item.isSoloed());
        EXPECT_EQ (item.getName(), juce::String ("clipper"));
        EXPECT_EQ (item.getId(), fixedId);

        item.readXml (*juce::parseXML ("<audioitem id=\"not-an-id\" name=\"renamed\"/>"), 0, nullptr);
        EXPECT_EQ (item.getId(), fixedId);
        EXPECT_EQ (item.getName(), juce::String ("renamed"));
    }

    TEST (AudioItem, onlyRealFlagChangesAreAnnounced)
    {
        TestItem item;
        paramtest::ChangeCounter messages (item);
        messages.settle();
        item.setMuted (false);
        EXPECT_FALSE (messages.settle());
        item.setMuted (true);
        EXPECT_TRUE (messages.settle());
    }

    TEST (AudioItem, aLockedItemCannotBeRemoved)
    {
        TestItem item;
        EXPECT_TRUE (item.isRemovable());
        EXPECT_EQ (item.getLockedParameter().getIconName(), juce::String ("lock"));
        item.getLockedParameter().setValue (nullptr, {}, true, 1.0);
        EXPECT_FALSE (item.isRemovable());
        item.getLockedParameter().setValue (nullptr, {}, true, 0.0);
        EXPECT_TRUE (item.isRemovable());
    }

    TEST (AudioItem, acceptsTaggedItemsOfItsTypeIgnoringCase)
    {
        TestItem item;
        SimpleTaggedItem same ({}, "AudioItem", "x"), other ({}, "preset", "x");
        EXPECT_TRUE (item.canHandle (&same));
        EXPECT_FALSE (item.canHandle (&other));
        EXPECT_FALSE (item.canHandle (nullptr));
        EXPECT_EQ (item.getContextEditorType(), juce::String ("audioitem"));
    }

    TEST (AudioItem, presetsAreItsElementInPresetMode)
    {
        TestItem item;
        item.setSoloed (true);
        auto preset = item.createPreset (nullptr, 1);
        ASSERT_NE (preset, nullptr);
        EXPECT_EQ (preset->getTagName(), juce::String ("audioitem"));
        EXPECT_EQ (preset->getStringAttribute ("type"), juce::String ("audioitem"));
        EXPECT_EQ (preset->getStringAttribute ("soloed"), juce::String ("1"));
        EXPECT_EQ (preset->getStringAttribute ("name"), juce::String ("clipper"));
        EXPECT_EQ (item.getPresetName(), juce::String ("clipper"));
    }

    //==============================================================================
    TEST (AudioItemDuplicate, makesACopyWithANewIdAndName)
    {
        ItemList list;
        auto* source = new TestItem();
        ASSERT_TRUE (source->moveTo (&list, -1, nullptr));
        source->setMuted (true);
        const auto sourceId = source->getId();
        EXPECT_EQ (source->getAudioItemList(), &list);

        auto* copy = source->duplicate (nullptr, 1);
        ASSERT_NE (copy, nullptr);
        EXPECT_EQ (list.size(), 2);
        EXPECT_EQ (list.getItem (1), copy);
        EXPECT_EQ (copy->getName(), juce::String ("clipper copy"));
        EXPECT_NE (copy->getId(), sourceId);
        EXPECT_TRUE (copy->isMuted());
        EXPECT_EQ (source->getName(), juce::String ("clipper"));
        EXPECT_EQ (source->getId(), sourceId);
    }

    TEST (AudioItemDuplicate, withoutAListMakesNothing)
    {
        TestItem item;
        EXPECT_EQ (item.getAudioItemList(), nullptr);
        EXPECT_EQ (item.duplicate (nullptr, 0), nullptr);
    }

    //==============================================================================
    struct Editor : juce::Component, ContextEditorManager::Source
    {
        Editor() { manager.setCurrentScene (&scene); addAndMakeVisible (view); }
        ContextEditorManager* getContextEditorManager() override { return &manager; }
        ContextEditorManager manager;
        ContextEditorManagerScene scene { manager };
        juce::Component view;
    };

    TEST (AudioItemTrash, removalReleasesAndUndoRestoresSelectionAndFocus)
    {
        Editor editor;
        VEXOHistory history;
        ItemList list;
        auto* item = new TestItem();
        ASSERT_TRUE (item->moveTo (&list, -1, nullptr));
        list.getSelection().selectOnly (item);
        item->activateFrom (&editor.view);
        ASSERT_TRUE (editor.scene.isCurrent (item));

        history.beginNewTransaction ("remove");
        item->removeToTrash (&history);
        EXPECT_EQ (list.size(), 0);
        EXPECT_EQ (item->releases, 1);
        EXPECT_TRUE (editor.scene.isCurrent (nullptr));

        ASSERT_TRUE (history.undo());
        EXPECT_EQ (list.getItem (0), item);
        EXPECT_EQ (item->getAudioItemList(), &list);
        EXPECT_TRUE (editor.scene.isCurrent (item));
        EXPECT_TRUE (item->isSelected());

        // Redo removes it again, and leaves the scene again.
        ASSERT_TRUE (history.redo());
        EXPECT_EQ (list.size(), 0);
        EXPECT_TRUE (editor.scene.isCurrent (nullptr));
        ASSERT_TRUE (history.undo());
        EXPECT_TRUE (editor.scene.isCurrent (item));
    }

    //==============================================================================
    struct DropFixture
    {
        explicit DropFixture (const juce::String& tag) : tagged (file, tag, "dropped")
        {
            EXPECT_TRUE (target->moveTo (&list, -1, nullptr));
        }
        ~DropFixture()
        {
            drag.clearItems();
            drag.setHistory (nullptr);
            file.deleteFile();
        }

        void carry (const juce::String& contents, VEXOHistory* history)
        {
            file.replaceWithText (contents);
            TarnwellTreeItemDragAndDropComponent::beginNewDrag()->addItem (&tagged);
            drag.setHistory (history);
        }

        ItemList list;
        TestItem* target = new TestItem ("target");
        juce::File file = juce::File::createTempFile ("xml");
        SimpleTaggedItem tagged;
        TarnwellTreeItemDragAndDropComponent& drag = *TarnwellTreeItemDragAndDropComponent::getInstance();
    };

    TEST (AudioItemDrop, replacesTheItemInOneUndoStep)
    {
        DropFixture f ("AUDIOITEM");
        VEXOHistory history;
        f.carry ("<audioitem name=\"dropped\" muted=\"1\"/>", &history);

        EXPECT_TRUE (f.target->isInterestedInVirtualDrag (&f.drag));
        f.target->virtualItemDropped (0, 0, &f.drag);

        ASSERT_EQ (f.list.size(), 1);
        EXPECT_EQ (f.list.getItem (0)->getName(), juce::String ("dropped"));
        EXPECT_EQ (history.getUndoDescription(), juce::String ("replace target"));

        ASSERT_TRUE (history.undo());
        ASSERT_EQ (f.list.size(), 1);
        EXPECT_EQ (f.list.getItem (0), f.target);
    }

    TEST (AudioItemDrop, anUnreadableDropOrNoHistoryLeavesTheItem)
    {
        DropFixture f ("audioitem");
        VEXOHistory history;

        f.carry ("not xml at all", &history);
        f.target->virtualItemDropped (0, 0, &f.drag);
        EXPECT_EQ (f.list.getItem (0), f.target);
        EXPECT_FALSE (history.canUndo());

        f.carry ("<audioitem name=\"dropped\"/>", nullptr);
        f.target->virtualItemDropped (0, 0, &f.drag);
        EXPECT_EQ (f.list.size(), 1);
        EXPECT_EQ (f.list.getItem (0), f.target);
    }
}
