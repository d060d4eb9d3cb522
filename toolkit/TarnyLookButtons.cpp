// The look of buttons, toggle buttons, tick boxes, drawable buttons, labels and text editors.
#include "toolkit/TarnyLook.h"

#include "toolkit/SVGIcon.h"

namespace
{
    juce::Rectangle<float> boundsOf (const juce::Component& c)
    {
        return c.getLocalBounds().toFloat();
    }
}

void TarnyLook::drawButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour&, bool, bool)
{
    const float w = (float) button.getWidth(), h = (float) button.getHeight();
    fillRoundedBox (g, button.getToggleState() ? accentColour : baseColour, 0.0f, 0.0f, w, h, getCornerSize());

    g.setColour (lightColour);
    if (button.isConnectedOnBottom())
        g.drawLine (0.0f, h - 1.0f, w, h - 1.0f);
    if (button.isConnectedOnTop())
        g.drawLine (0.0f, 0.0f, w, 0.0f);
    if (button.isConnectedOnLeft())
        g.drawLine (0.0f, 0.0f, 0.0f, h);
    if (button.isConnectedOnRight())
        g.drawLine (w - 1.0f, 0.0f, w - 1.0f, h);
}

void TarnyLook::drawButtonText (juce::Graphics& g, juce::TextButton& button, bool isMouseOverButton, bool isButtonDown)
{
    const auto area = boundsOf (button);
    drawBoxText (g, button.getButtonText(), area, juce::Justification::centred);

    if (! button.isEnabled())
        g.fillAll (shadeColour);
    else if (isMouseOverButton)
        fillRoundedBox (g, hoverColour, 0.0f, 0.0f, area.getWidth(), area.getHeight(), getCornerSize());

    bevel (g, 0.0f, 0.0f, area.getWidth(), area.getHeight(), isButtonDown ? -10.0f : 10.0f);
}

void TarnyLook::drawToggleButton (juce::Graphics& g, juce::ToggleButton& button, bool isMouseOverButton, bool isButtonDown)
{
    // A push button whose fill shows the state, with no tick box.
    drawButtonBackground (g, button, darkColour, isMouseOverButton, isButtonDown);

    const auto area = boundsOf (button);
    drawBoxText (g, button.getButtonText(), area, juce::Justification::centred);
    bevel (g, 0.0f, 0.0f, area.getWidth(), area.getHeight(), 10.0f);

    if (isMouseOverButton)
        fillRoundedBox (g, hoverColour, 0.0f, 0.0f, area.getWidth(), area.getHeight(), getCornerSize());
}

void TarnyLook::drawTickBox (juce::Graphics& g, juce::Component&, float x, float y, float w, float h,
                             bool ticked, bool, bool, bool)
{
    g.setColour (textColour);
    const auto icon = SVGIcon::getInstance()->sprites.getSpritePath (ticked ? "checked" : "empty");
    g.fillPath (icon, icon.getTransformToScaleToFit (x - 5.0f, y, w, h, true));
}

void TarnyLook::drawDrawableButton (juce::Graphics& g, juce::DrawableButton& button, bool isMouseOverButton, bool isButtonDown)
{
    juce::LookAndFeel_V2::drawDrawableButton (g, button, isMouseOverButton, isButtonDown);
    bevel (g, 0.0f, 0.0f, (float) button.getWidth(), (float) button.getHeight(), isButtonDown ? -10.0f : 10.0f);
}

void TarnyLook::fillTextEditorBackground (juce::Graphics& g, int width, int height, juce::TextEditor& editor)
{
    if (editor.isOpaque())
        g.fillAll (darkColour);
    else
        fillRoundedBox (g, baseColour, 0.0f, 0.0f, (float) width, (float) height, getCornerSize());

    bevel (g, 0.0f, 0.0f, (float) width, (float) height, -10.0f);
}

void TarnyLook::drawTextEditorOutline (juce::Graphics& g, int width, int height, juce::TextEditor&)
{
    bevel (g, 0.0f, 0.0f, (float) width, (float) height, -10.0f);
}

void TarnyLook::drawLabel (juce::Graphics& g, juce::Label& label)
{
    // While edited, the label's text editor draws itself. A label whose text colour is fully
    // transparent is there only for screen readers (JUCE 7's alert windows carry their
    // message twice, once drawn and once in such a label): drawing it would repeat it.
    if (label.isBeingEdited() || label.findColour (juce::Label::textColourId).isTransparent())
        return;

    // Always white and plain, at the label's font height, with no background.
    const auto area = boundsOf (label);
    g.setColour (textColour);
    drawBoxText (g, label.getText(), area, label.getJustificationType(), label.getMinimumHorizontalScale(),
                 label.getFont().getHeight());

    const bool editable = label.isEditableOnSingleClick() || label.isEditableOnDoubleClick();
    if (! editable && ! label.findColour (juce::Label::outlineColourId).isTransparent())
        bevel (g, 0.0f, 0.0f, area.getWidth(), area.getHeight(), 10.0f);

    if (! label.isEnabled())
        fillRoundedBox (g, shadeColour, 0.0f, 0.0f, area.getWidth(), area.getHeight(), getCornerSize());
}
