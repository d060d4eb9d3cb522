// The look of popup menus, menu bars, combo boxes, windows, alert boxes, tabs, table
// headers and property panels.
#include "toolkit/TarnyLook.h"

#include "toolkit/IconButton.h"

void TarnyLook::drawPopupMenuBackground (juce::Graphics& g, int width, int height)
{
    g.fillAll (baseColour);
    bevel (g, 0.0f, 0.0f, (float) width, (float) height, 10.0f);
}

void TarnyLook::drawPopupMenuItem (juce::Graphics& g, const juce::Rectangle<int>& area, bool isSeparator, bool isActive,
                                   bool isHighlighted, bool isTicked, bool hasSubMenu, const juce::String& text,
                                   const juce::String& shortcutKeyText, const juce::Drawable* icon,
                                   const juce::Colour* textColourToUse)
{
    // JUCE's own item, in this look's colours and font.
    juce::LookAndFeel_V2::drawPopupMenuItem (g, area, isSeparator, isActive, isHighlighted, isTicked, hasSubMenu,
                                             text, shortcutKeyText, icon, textColourToUse);
}

// Popup menus use a fixed 12 point font, whatever the menu's size.
juce::Font TarnyLook::getPopupMenuFont()
{
    return juce::Font (12.0f);
}

void TarnyLook::drawMenuBarBackground (juce::Graphics& g, int, int, bool, juce::MenuBarComponent&)
{
    g.fillAll (baseColour);
}

void TarnyLook::drawMenuBarItem (juce::Graphics& g, int width, int height, int, const juce::String& itemText,
                                 bool isMouseOverItem, bool isMenuOpen, bool, juce::MenuBarComponent&)
{
    // The fills leave the context's colour as it is: text and outline are drawn in it.
    g.fillAll (isMouseOverItem || isMenuOpen ? juce::Colours::red : baseColour);
    // The text is inset 1 pixel on each side, so the 1 pixel outline drawn next stays clear of it.
    g.drawFittedText (itemText, 1, 1, width - 2, height - 2, juce::Justification::centred, 2, 0.0f);
    g.drawRect (0, 0, width, height, 1);
}

void TarnyLook::drawComboBox (juce::Graphics& g, int, int, bool isButtonDown, int buttonX, int buttonY,
                              int buttonW, int buttonH, juce::ComboBox& box)
{
    // Only the button: the text is the combo box's label.
    const juce::Rectangle<int> button (buttonX, buttonY, buttonW, buttonH);
    // A copy is transformed, so arrowPath itself keeps its shape between paints. The copy is
    // scaled to fit the button less 1 pixel on each side, keeping its proportions.
    auto arrow = arrowPath;
    arrow.applyTransform (arrow.getTransformToScaleToFit (button.reduced (1).toFloat(), true));

    g.setColour (textColour);
    g.fillPath (arrow);
    // A pressed button paints the arrow again in black over the text-coloured one.
    if (isButtonDown)
    {
        g.setColour (blackColour);
        g.fillPath (arrow);
    }

    if (box.isMouseOverOrDragging())
    {
        g.setColour (hoverColour);
        g.fillRect (button);
    }

    // fillAll shades the whole clip region, not only the button.
    if (! box.isEnabled())
        g.fillAll (shadeColour);

    const auto b = button.toFloat();
    bevel (g, b.getX(), b.getY(), b.getWidth(), b.getHeight(), 10.0f);
}

void TarnyLook::fillResizableWindowBackground (juce::Graphics& g, int, int, const juce::BorderSize<int>&,
                                               juce::ResizableWindow&)
{
    g.fillAll (darkColour);
}

void TarnyLook::drawDocumentWindowTitleBar (juce::DocumentWindow& window, juce::Graphics& g, int w, int h, int, int,
                                            const juce::Image*, bool)
{
    g.fillAll (baseColour);
    // The window's name is centred across the whole bar.
    drawBoxText (g, window.getName(), juce::Rectangle<int> (w, h), juce::Justification::centred);
    bevel (g, 0.0f, 0.0f, (float) w, (float) h, 10.0f);
}

// Each call creates a new button. Any type other than close or minimise gets the maximise button.
juce::Button* TarnyLook::createDocumentWindowButton (int buttonType)
{
    if (buttonType == juce::DocumentWindow::closeButton)
        return new IconButton ("close");

    if (buttonType == juce::DocumentWindow::minimiseButton)
        return new juce::TextButton ("-", "minimize");

    return new juce::TextButton ("O", "maximize");
}

void TarnyLook::drawAlertBox (juce::Graphics& g, juce::AlertWindow& alert, const juce::Rectangle<int>& textArea,
                              juce::TextLayout& textLayout)
{
    g.fillAll (darkColour);
    // The alert's text layout is drawn into the given text area over the dark fill, and the bevel
    // frames the whole alert window.
    textLayout.draw (g, textArea.toFloat());
    bevel (g, 0.0f, 0.0f, (float) alert.getWidth(), (float) alert.getHeight(), 10.0f);
}

int TarnyLook::getTabButtonSpaceAroundImage()
{
    // Tab images get no padding around them, and with the zero overlap below, neighbouring tabs do
    // not overlap.
    return 0;
}

int TarnyLook::getTabButtonOverlap (int)
{
    return 0;
}

void TarnyLook::drawTabButton (juce::TabBarButton& button, juce::Graphics& g, bool, bool)
{
    const int w = button.getWidth(), h = button.getHeight();
    // The selected tab is filled with the accent colour, the others with the base colour.
    g.setColour (button.getToggleState() ? accentColour : baseColour);
    g.fillRect (0, 0, w, h);

    g.setColour (blackColour);
    // The font size comes from the tab's height, and the name is fitted on one line.
    g.setFont (getSmallFont ((float) h));
    g.drawFittedText (button.getButtonText(), 0, 0, w, h, juce::Justification::centred, 1, 0.0f);
    bevel (g, 0.0f, 0.0f, (float) w, (float) h, 10.0f);
}

void TarnyLook::drawTableHeaderColumn (juce::Graphics& g, juce::TableHeaderComponent&, const juce::String& columnName,
                                       int, int width, int height, bool, bool, int)
{
    // The name only, in the context's colour: no background and no sort arrow.
    g.drawFittedText (columnName, 0, 0, width, height, juce::Justification::left, 1, 0.0f);
}

void TarnyLook::drawPropertyPanelSectionHeader (juce::Graphics& g, const juce::String& name, bool isOpen, int width, int height)
{
    // The prefix shows whether the section is open ("- ") or closed ("+ "). A white line is then
    // drawn along the bottom edge.
    drawBoxText (g, (isOpen ? "- " : "+ ") + name, juce::Rectangle<int> (width, height), juce::Justification::left);
    g.setColour (juce::Colours::white);
    g.drawLine (0.0f, (float) height, (float) width, (float) height);
}

// Left empty, so nothing is drawn behind property rows.
void TarnyLook::drawPropertyComponentBackground (juce::Graphics&, int, int, juce::PropertyComponent&)
{
}

void TarnyLook::drawPropertyComponentLabel (juce::Graphics& g, int width, int height, juce::PropertyComponent& component)
{
    // The name keeps to the left of the row's control, so that the control never covers it.
    const int left = getPropertyComponentContentPosition (component).getX();
    // The label box runs from 0 to the content's x and uses the component's own height: a 300
    // pixel row gives a label 200 pixels wide.
    drawBoxText (g, component.getName(), juce::Rectangle<int> (left, component.getHeight()), juce::Justification::left);
    g.setColour (juce::Colours::white);
    g.drawLine (0.0f, (float) height, (float) width, (float) height);
}

juce::Rectangle<int> TarnyLook::getPropertyComponentContentPosition (juce::PropertyComponent& component)
{
    // The content takes the rightmost third of the width, rounded down: width 300 gives (200, 0,
    // 100, height), and width 100 gives (67, 0, 33, height).
    const int w = component.getWidth(), third = w / 3;
    return { w - third, 0, third, component.getHeight() };
}
