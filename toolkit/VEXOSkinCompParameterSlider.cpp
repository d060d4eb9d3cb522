/*
 * A transparent parameter slider placed over a skin control. It is hidden when the control's type
 * is 0; otherwise it sits at zero alpha, so the control stays visible beneath it. Popups follow
 * the skin's readouts switch, and on option lists getOptionAt turns the height of a click into a
 * row.
 */
#include "toolkit/VEXOSkinCompParameterSlider.h"

#include "model/Parameter.h"

#include <cmath>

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

int VEXOSkinCompParameterSlider::getOptionAt (const juce::MouseEvent& e)
{
    auto* p = getParameter();
    if (p == nullptr || ! p->isShownAsChoice() || p->isContinuous() || p->getNumOptions() <= 2
        || getHeight() < getWidth() || getHeight() <= 0)
        return -1;

    const int n = p->getNumOptions();
    // Rows are equal slices of the height: 4 options on a 100 pixel control put y 60 in row
    // floor(2.4) = 2. Clamping keeps a click at the bottom edge in the last row.
    return juce::jlimit (0, n - 1, (int) std::floor (e.position.y * (float) n / (float) getHeight()));
}
