#include "model/List.h"

#include "model/ListButtonListeners.h"
#include "model/ListItem.h"
#include "model/ListItemFactory.h"

List::List()
{
    // Made here, not in the initialiser list: they take weak references to this list, whose
    // weak-reference master is the last member to be constructed.
    addButtonListener = std::make_unique<AddButtonListener> (*this);
    clearButtonListener = std::make_unique<ClearButtonListener> (*this);
}

List::~List() = default;

ListItem* List::addNewItem (VEXOHistory* history)
{
    auto* factory = itemFactory.get();

    if (factory == nullptr)
        return nullptr;

    auto item = factory->createListItem (nullptr);

    if (item == nullptr)
        return nullptr;

    auto* added = item.get();

    const bool moved = added->moveTo (this, -1, history);

    if (added->getList() == nullptr)
        return nullptr; // refused: no list took it, so it goes with `item`

    item.release();
    return moved ? added : nullptr;
}

void List::moveAllTo (List* target, VEXOHistory* history)
{
    // Moving everything to no list would leave every item owned by nothing.
    if (target == nullptr)
        return;

    juce::Array<juce::WeakReference<ListItem>> items;

    for (int i = 0; i < size(); ++i)
        items.add (getItem (i));

    for (auto& item : items)
        if (auto* i = item.get())
            i->moveTo (target, -1, history);
}

void List::clear (VEXOHistory* history)
{
    getSelection().deselectAll();

    for (int i = size(); --i >= 0;)
    {
        auto* item = getItem (i);

        if (item == nullptr || ! item->isRemovable())
            continue;

        if (history != nullptr)
        {
            item->removeToTrash (history);
        }
        else
        {
            removeItem (item);
            delete item;
        }
    }
}

void List::setItemFactory (ListItemFactory* factory)
{
    itemFactory = factory;
}

ListItemFactory* List::getItemFactory() const
{
    return itemFactory.get();
}

juce::Button::Listener& List::getAddButtonListener()
{
    return *addButtonListener;
}

juce::Button::Listener& List::getClearButtonListener()
{
    return *clearButtonListener;
}
