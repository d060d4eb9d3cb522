// The views that objects below the editor views make of themselves: an element's editors
// and list row, the product's view, toolbar and status bar, the frame's editor window and
// a skin control's knob. Their classes declare these members; the definitions live here
// so that no folder below includes a view.
#include "dsp/MultiFXChainElement.h"
#include "frame/MultiFxProduct.h"
#include "frame/Product.h"
#include "frame/SkinComp.h"
#include "frame/VEXOFrame.h"
#include "frame/VEXOSkin.h"
#include "model/MenuIcons.h"
#include "toolkit/SVGIcon.h"
#include "views/FrameToolbar.h"
#include "views/MultiFXChainElemtGUI.h"
#include "views/MultiFXEditorII.h"
#include "views/MultiFXGUI.h"
#include "views/MultiFxToolbar.h"
#include "views/ParameterSourceGUI.h"
#include "views/SkinGUI.h"
#include "views/SkinKnob.h"
#include "views/StatusBar.h"
#include "views/VEXOFrameGUI.h"

//==============================================================================
std::unique_ptr<juce::Component> MultiFXChainElement::createEditor()
{
    return std::make_unique<MultiFXEditorII> (this, getCustomEditor (nullptr));
}

std::unique_ptr<juce::Component> MultiFXChainElement::createDefaultEditor (std::unique_ptr<juce::Component> old)
{
    old.reset();
    return std::make_unique<MultiFXGUI> (this);
}

std::unique_ptr<juce::Component> MultiFXChainElement::createItemComponent()
{
    return std::make_unique<MultiFXChainElemtGUI> (this);
}

//==============================================================================
std::unique_ptr<juce::Component> Product::createEditorComponent()
{
    return std::make_unique<ParameterSourceGUI> (*this);
}

std::unique_ptr<StatusBar> Product::createStatusBar()
{
    auto bar = std::make_unique<StatusBar>();
    bar->setInterceptsMouseClicks (false, true);
    bar->setSize (0, StatusBar::standardRowHeight);
    return bar;
}

std::unique_ptr<juce::Component> Product::createToolbar()
{
    if (auto* f = getFrame())
        return std::make_unique<FrameToolbar> (*f);
    return nullptr;
}

std::unique_ptr<juce::Component> MultiFxProduct::createEditorComponent()
{
    if (hasSkin())
    {
        juce::WeakReference<MultiFxProduct> self (this);
        return std::make_unique<SkinGUI> (skin.get(), -1.0, [self] (const juce::File& file)
        {
            auto* product = self.get();
            return product != nullptr && product->chooseSkinFile (file);
        });
    }
    if (element == nullptr)
        return Product::createEditorComponent();
    if (auto custom = element->getCustomEditor (nullptr))
        return custom;
    return element->createDefaultEditor (nullptr);
}

std::unique_ptr<juce::Component> MultiFxProduct::createToolbar()
{
    if (element != nullptr)
    {
        if (auto own = element->createToolbar (nullptr))
            return own;
        if (getFrame() != nullptr)
            return std::make_unique<MultiFxToolbar> (*this);
    }
    return Product::createToolbar();
}

//==============================================================================
juce::AudioProcessorEditor* VEXOFrame::createEditor()
{
    // Menus built below the editor (the preset menu) take their icons from the sheet.
    MenuIcons::setMaker (&SVGIcon::createIconDrawable);
    // The key mappings have their manager from here on.
    getCommandManager();
    return new VEXOFrameGUI (*this);
}

//==============================================================================
std::unique_ptr<juce::Component> SkinComp::createControl()
{
    return std::make_unique<SkinKnob> (*this);
}
