#pragma once

#include "model/ContextEditorSource.h"
#include "model/IconSource.h"
#include "model/MuteSoloItem.h"
#include "model/OnOffParameter.h"
#include "model/PresetSource.h"
#include "model/SimpleNamableObject.h"
#include "model/TaggedItemHandler.h"
#include "model/TaggedItemSource.h"
#include "model/XmlAbleFactoryProduct.h"
#include "model/XmlAbleListItem.h"

#include <memory>

class AudioItemClient;
class AudioItemList;

/** The base of every effect element: a persistent, named, identified list item with mute
    and solo flags and an on/off "locked" switch (a locked item cannot be removed). It makes
    presets of itself, applies presets through its own readXml, accepts dropped items of
    its own type, registers as a context-editor source, and makes its own row view.

    The element of this system is never placed in a list, so the list operations (moves,
    duplicate, replacement by a drop) have no effect here unless a list is given. */
class AudioItem : public MuteSoloItem,
                  public XmlAbleListItem,
                  public TaggedItemSource,
                  public TaggedItemHandler,
                  public ContextEditorSource,
                  public virtual XmlAbleFactoryProduct,
                  public virtual SimpleNamableObject,
                  public virtual juce::ChangeBroadcaster,
                  public virtual DraggableObject,
                  public virtual PresetListListener,
                  public virtual PresetSource
{
public:
    AudioItem();
    ~AudioItem() override;

    XMLABLE_CLASS ("AudioItem")

    /** Mute and solo, then "name" and "id". */
    void writeXml (juce::XmlElement& element, int mode) override;
    /** Mute and solo; "name" and "id" when present; then one change message. */
    void readXml (const juce::XmlElement& element, int mode, VEXOHistory* history) override;

    void listChanged (List* newList) override;
    void willMoveToTrash (VEXOHistory* history) override;
    void movedToTrash (VEXOHistory* history) override;
    void willChangeList (List* newList, VEXOHistory* history) override;
    /** True while "locked" is off. */
    bool isRemovable() const override;
    void mouseUp (const juce::MouseEvent&) override {}
    /** A new row for this item, owned by the caller. */
    std::unique_ptr<juce::Component> createComponent() override;

    /** Tells the clients, last first. */
    virtual void audioItemListChanged (AudioItemList* list);

    /** A preset of the present state: an element written with the given mode. */
    std::unique_ptr<Preset> createPreset (PresetListBase* list, int mode) override;
    juce::String getPresetName() override { return getName(); }

    virtual void prepareToPlay (double sampleRate) = 0;
    virtual void releaseResources() = 0;

    juce::String getIconName() const override { return "star"; }
    std::unique_ptr<TaggedItemBase> createTaggedItem() override { return nullptr; }
    /** Items whose tag is this item's type name, ignoring case. */
    bool canHandle (TaggedItemBase* item) override;
    void handleTaggedItem (TaggedItemBase*) override {}

    std::unique_ptr<juce::Component> createContextEditor() override { return createComponent(); }
    juce::String getContextEditorType() override { return typeNameFor ("AudioItem"); }

    /** A copy written in preset mode, made by the list (this item's when null) at the
        index, with a fresh id and the name followed by " copy". Null without a list. */
    virtual AudioItem* duplicate (AudioItemList* list, int index, VEXOHistory* history = nullptr);

    /** A drag that carries an item tagged with this item's tag name. */
    bool isInterestedInVirtualDrag (TarnwellTreeItemDragAndDropComponent* drag) override;
    /** Replaces this item by the dropped one, as one undo transaction "replace <name>". */
    void virtualItemDropped (int x, int y, TarnwellTreeItemDragAndDropComponent* drag) override;

    /** The audio-item list the item was last moved into, or null (always, here). */
    AudioItemList* getAudioItemList() const;

    OnOffParameter& getLockedParameter() noexcept { return *locked; }

    void addClient (AudioItemClient* client);
    void removeClient (AudioItemClient* client);

private:
    std::unique_ptr<OnOffParameter> locked;
    juce::Array<AudioItemClient*> clients;
    bool wasSelected = false;
    bool inTrash = false;
    juce::WeakReference<List> audioItemList;   // always an AudioItemList when set

    JUCE_DECLARE_WEAK_REFERENCEABLE (AudioItem)
    JUCE_DECLARE_NON_COPYABLE (AudioItem)
};
