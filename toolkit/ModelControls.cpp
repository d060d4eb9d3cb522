// The controls that objects below the toolkit make of themselves: a parameter's slider,
// settings row and context menu, an audio item's list row and a skin control's input.
// Their classes declare these members; the definitions live here so that no folder below
// includes a control.
#include "frame/VEXOSkin.h"
#include "model/AsyncMenu.h"
#include "model/AudioItem.h"
#include "model/ModulationTarget.h"
#include "model/Parameter.h"
#include "model/VEXOHistory.h"
#include "toolkit/AudioItemComp.h"
#include "toolkit/ParameterPropertyComp.h"
#include "toolkit/ParameterSlider.h"
#include "toolkit/SVGIcon.h"
#include "toolkit/VEXOSkinCompParameterSlider.h"

//==============================================================================
int Parameter::addOptionItems (juce::PopupMenu& menu, int baseId)
{
    auto* current = getCurrentOption();
    for (int i = 0; i < options.size(); ++i)
    {
        auto* o = options.getUnchecked (i);
        juce::PopupMenu::Item item (o->getName());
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
    handleModulationMenu (result, &slider, slider.getModulationMenuIndex());

    const int firstFreeId = 1 + options.size();
    if (result <= 0 || result >= firstFreeId)
        return;

    slider.storeStartValues();
    auto* option = options.getUnchecked (result - 1);
    optionKey = option->getKey();

    auto* handler = option->getHandler();
    if (handler == nullptr || ! handler->handleOption (this, option))
        slider.setValueOfAll (option->getValue());

    slider.recordUndoForAll ({});
}

void Parameter::showParameterMenu (ParameterSlider* slider)
{
    if (slider == nullptr)
        return;

    auto menu = createParameterMenu (*slider);
    juce::Component::SafePointer<ParameterSlider> safeSlider (slider);
    juce::WeakReference<Parameter> self (this);

    AsyncMenu::show (menu, juce::PopupMenu::Options().withTargetComponent (slider),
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

std::unique_ptr<juce::PropertyComponent> Parameter::createPropertyComponent()
{
    return std::make_unique<ParameterPropertyComp> (*this);
}

//==============================================================================
void ModulationTarget::handleModulationMenu (int result, ParameterSlider* slider, int)
{
    if (result < firstSourceItemId)
        return;

    const int index = result - firstSourceItemId;
    if (result < firstFactoryItemId && getHolder() != nullptr && juce::isPositiveAndBelow (index, getSources().size()))
        addModulation (getSources().getUnchecked (index), false,
                       slider != nullptr ? VEXOHistory::findHistory (slider) : nullptr);
}

//==============================================================================
std::unique_ptr<juce::Component> AudioItem::createComponent()
{
    return std::make_unique<AudioItemComp> (this);
}

//==============================================================================
std::unique_ptr<juce::Component> VEXOSkinComp::createControl()
{
    if (auto* p = parameter.get())
        return std::make_unique<VEXOSkinCompParameterSlider> (*this, p, juce::String(), false);
    return nullptr;
}
