// The controls that objects below the toolkit make of themselves: a parameter's slider,
// settings row and context menu, an audio item's list row, a modulation connection's row
// in a list of connections, a skin control's input and the drag holder's drag image and
// start through the editor's drag container.
// Their classes declare these members; the definitions live here so that no folder below
// includes a control.
#include "frame/VEXOSkin.h"
#include "model/AsyncMenu.h"
#include "model/AudioItem.h"
#include "model/ModulationConnection.h"
#include "model/ModulationTarget.h"
#include "model/Parameter.h"
#include "model/TarnwellTreeItemDragAndDropComponent.h"
#include "model/VEXOHistory.h"
#include "toolkit/AudioDragAndDropContainer.h"
#include "toolkit/AudioItemComp.h"
#include "toolkit/ParameterPropertyComp.h"
#include "toolkit/ParameterSlider.h"
#include "toolkit/SVGIcon.h"
#include "toolkit/TarnyLook.h"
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

    // A choice is an edit of its own, whenever the menu answers: one step named after the
    // control, and a gesture the host hears of.
    const auto gesture = slider.beginGesture (slider.getSliderName());
    auto* option = options.getUnchecked (result - 1);
    optionKey = option->getKey();

    auto* handler = option->getHandler();
    if (handler == nullptr || ! handler->handleOption (this, option))
        slider.setValueOfAll (option->getValue());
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
std::unique_ptr<juce::Component> ModulationConnection::createComponent()
{
    // The amount, as the one thing a connection says of itself.
    auto row = std::make_unique<juce::Label> ("modulation", juce::String (juce::roundToInt (amount * 100.0)) + " %");
    row->setFont (TarnyLook::getSmallFont (12.0f));
    row->setColour (juce::Label::textColourId, TarnyLook::textColour);
    row->setJustificationType (juce::Justification::centredLeft);
    row->setInterceptsMouseClicks (false, false);
    row->setSize (TarnyLook::unitSize * 4, TarnyLook::unitSize);
    return row;
}

//==============================================================================
std::unique_ptr<juce::Component> VEXOSkinComp::createControl()
{
    if (auto* p = parameter.get())
        return std::make_unique<VEXOSkinCompParameterSlider> (*this, p, juce::String(), false);
    return nullptr;
}

//==============================================================================
bool TarnwellTreeItemDragAndDropComponent::startDragging (juce::Component* source)
{
    auto* container = AudioDragAndDropContainer::findContainerFor (source);
    if (container == nullptr || container->isDragAndDropActive())
        return false;

    const int metric = TarnyLook::unitSize;
    const int count = fileNames.size() + dragged.size();
    if (count == 0)
        return false;

    setSize (count * metric, metric);
    juce::Image image (juce::Image::ARGB, getWidth(), getHeight(), true);
    {
        juce::Graphics g (image);
        paint (g);
    }

    // JUCE sees the holder as the drag's source, so every target finds the dragged objects
    // through it; without an offset the image is centred on the pointer.
    container->startDragging (sourceDescription, this, image);
    return true;
}

void TarnwellTreeItemDragAndDropComponent::paint (juce::Graphics& g)
{
    const auto side = (float) getHeight();
    g.setColour (TarnyLook::textColour);
    for (int i = 0; i < dragged.size(); ++i)
    {
        auto* object = dragged.getUnchecked (i);
        auto icon = object != nullptr ? SVGIcon::createIconDrawable (object->getIconName(), false) : nullptr;
        if (icon == nullptr)
            continue;

        auto shape = icon->getOutlineAsPath();
        if (shape.isEmpty())
            continue;
        const juce::Rectangle<float> square ((float) i * side, 0.0f, side, side);
        shape.applyTransform (shape.getTransformToScaleToFit (square, true));
        g.fillPath (shape);
    }
}
