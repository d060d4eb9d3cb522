#include "toolkit/VEXOSkinCompParameterSlider.h"

VEXOSkinCompParameterSlider::VEXOSkinCompParameterSlider (VEXOSkinComp& control, Parameter* p,
                                                          const juce::String& text, bool alwaysShowValue)
    : ParameterSlider (p, text, alwaysShowValue), skin (control.getSkin())
{
    setVisible (control.getType() != 0);
    setAlpha (0.0f);
}

bool VEXOSkinCompParameterSlider::opensPopup()
{
    auto* s = skin.get();
    return s != nullptr && s->isShowingReadouts();
}
