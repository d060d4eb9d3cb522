#include "views/MultiFXChainElemtGUI.h"

#include "dsp/MultiFXChainElement.h"

MultiFXChainElemtGUI::MultiFXChainElemtGUI (MultiFXChainElement& e)
    : AudioItemComp (&e), element (&e)
{
}

MultiFXChainElemtGUI::~MultiFXChainElemtGUI() = default;

MultiFXChainElement* MultiFXChainElemtGUI::getElement() const
{
    return element.get();
}
