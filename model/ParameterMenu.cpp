// A parameter's context menu and views.
#include "model/Parameter.h"

#include "toolkit/ParameterSlider.h"
#include "toolkit/SVGIcon.h"

int Parameter::addOptionItems (juce::PopupMenu& menu, int baseId)
{
    auto* current = getCurrentOption();
    for (int i = 0; i < options.size(); ++i)
    {
        auto* o = options.getUnchecked (i);
        juce::PopupMenu::Item item (o->getName());
        // Ids start at baseId + 1 because a dismissed menu returns 0: with baseId 0 and three
        // options the items get 1, 2, 3 and the function returns 4.
        item.itemID = baseId + 1 + i;
        item.isEnabled = true;
        item.isTicked = (o == current);
        if (o->getIconName().isNotEmpty())
            item.image = SVGIcon::createIconDrawable (o->getIconName(), item.isTicked);
        menu.addItem (std::move (item));
    }
    return baseId + 1 + options.size();
}

juce::PopupMenu Parameter::createParameterMenu (ParameterSlider& slider)
{
    juce::PopupMenu menu;
    addOptionItems (menu, 0);
    menu.addSeparator();
    if (slider.getParameters().size() >= 2)
        menu.addSectionHeader (getName() + ":");
    addModulationMenu (menu, slider.getModulationMenuIndex());
    return menu;
}

void Parameter::handleParameterMenuResult (int result, ParameterSlider& slider)
{
    // Every result goes to the modulation handler first, whether or not it is an option id.
    handleModulationMenu (result, &slider, slider.getModulationMenuIndex());

    const int firstFreeId = 1 + options.size();
    // Only ids 1 to options.size() are option choices, matching addOptionItems with baseId 0;
    // zero, negative and larger ids stop here.
    if (result <= 0 || result >= firstFreeId)
        return;

    // Start values are taken before the change so the entries recorded below have the pre-choice
    // values as their old side.
    slider.storeStartValues();
    auto* option = options.getUnchecked (result - 1);
    optionKey = option->getKey();

    auto* handler = option->getHandler();
    // A handler returning true has applied the choice itself; otherwise the option's value goes to
    // every parameter of the slider.
    if (handler == nullptr || ! handler->handleOption (this, option))
        slider.setValueOfAll (option->getValue());

    slider.recordUndoForAll ({});
}

void Parameter::showParameterMenu (ParameterSlider* slider)
{
    if (slider == nullptr)
        return;

    auto menu = createParameterMenu (*slider);
    // The menu returns later, when the slider or parameter may already be deleted, so the callback
    // reaches both only through these weak references.
    juce::Component::SafePointer<ParameterSlider> safeSlider (slider);
    juce::WeakReference<Parameter> self (this);

    menu.showMenuAsync (juce::PopupMenu::Options().withTargetComponent (slider),
                        [safeSlider, self] (int result)
                        {
                            if (auto* s = safeSlider.getComponent())
                                if (auto* p = self.get())
                                    p->handleParameterMenuResult (result, *s);
                        });
}

std::unique_ptr<ParameterSlider> Parameter::createSlider()
{
    return std::make_unique<ParameterSlider> (this, juce::String(), false);
}

std::unique_ptr<juce::Component> Parameter::createUI()
{
    return createSlider();
}
