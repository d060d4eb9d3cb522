#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** The one look-and-feel of the editor: flat rounded boxes in a warm dark grey, soft bevels
    of vertical gradients, plain white text of at most 12 pixels, a blue accent for toggled
    and selected states and a translucent wash of it under the mouse.

    The editor installs it as JUCE's default look-and-feel; views read its metrics and
    colours directly and draw their own boxes with its shared functions, so that both look
    the same. Metrics, colours and drawing functions are static and never change; they are
    equally reachable through `getInstance()`. Message thread only. */
class TarnyLook : public juce::LookAndFeel_V3,
                  public juce::DeletedAtShutdown
{
public:
    TarnyLook();
    ~TarnyLook() override;

    JUCE_DECLARE_SINGLETON (TarnyLook, false)

    /** The size unit: row, icon and button height, scrollbar width; basis of the small font. */
    static constexpr int unitSize = 24;
    /** The width unit of slider-like controls. */
    static constexpr int unitWidth = 30;

    // In the order they are derived from each other. Inline, so that they are ready before
    // any static of a file that includes this one. Never copied from juce::Colours: those
    // are statics of JUCE's own files, which may be built after these.
    static inline const juce::Colour baseColour { (juce::uint8) 82, (juce::uint8) 81, (juce::uint8) 80 };  // boxes, buttons, menus; bevels
    static inline const juce::Colour darkColour = baseColour.withMultipliedBrightness (0.5f);  // window and alert backgrounds
    static inline const juce::Colour shadeColour = darkColour.withAlpha (0.75f);                // dims disabled controls
    static inline const juce::Colour blackColour { 0xff000000u };                              // pressed arrows, tab texts
    static inline const juce::Colour lightColour = juce::Colour (0xff808080u).withMultipliedBrightness (1.5f);  // grey; joins; icons under the mouse
    static inline const juce::Colour accentColour { (juce::uint8) 108, (juce::uint8) 150, (juce::uint8) 196 };  // toggled, selected
    static inline const juce::Colour hoverColour = accentColour.withAlpha (0.2f);               // mouse-over wash
    static inline const juce::Colour textColour { 0xffffffffu };                               // every text the look draws

    /** The combo-box arrow: a downward triangle 15 × 15 with soft corners; scale it to fit. */
    juce::Path arrowPath;

    /** The corner size of every rounded box the look draws. */
    static float getCornerSize() noexcept { return 5.0f; }

    /** A plain font of min(0.8 × height, 12) pixels; a height of 0 stands for `unitSize`. */
    static juce::Font getSmallFont (float height);

    /** Fills the rounded box with `baseColour`; a negative corner stands for 5. */
    static void fillRoundedBox (juce::Graphics& g, float x, float y, float w, float h, float corner);
    /** Fills the rounded box with the colour; a negative corner stands for 5. */
    static void fillRoundedBox (juce::Graphics& g, juce::Colour colour, float x, float y, float w, float h, float corner);

    /** Shades the edge of the rounded box: raised for a positive depth (light top, shadow
        over the lower `bevel` pixels, sheen over the upper ones), sunken otherwise (dark top
        edge, a shadow under it unless the depth is 0). Transparent white stands for
        `baseColour`, a negative corner for 5. */
    static void drawBevel (juce::Graphics& g, juce::Colour colour, float x, float y, float w, float h,
                           float bevel, float corner);

    /** Draws white text inset by 2 pixels into the box. The font is derived from the box
        (min(0.8 × the smaller side, 12)) unless the minimum horizontal scale is exactly 1,
        and is replaced by a plain font of `fontHeight` when that is 0 or more. A box taller
        than wide gets its text rotated a quarter turn, reading downwards. */
    static void drawBoxText (juce::Graphics& g, const juce::String& text, juce::Rectangle<float> area,
                             juce::Justification justification, float minimumHorizontalScale = 0.0f,
                             float fontHeight = -1.0f);
    static void drawBoxText (juce::Graphics& g, const juce::String& text, juce::Rectangle<int> area,
                             juce::Justification justification, float minimumHorizontalScale = 0.0f,
                             float fontHeight = -1.0f)
    {
        drawBoxText (g, text, area.toFloat(), justification, minimumHorizontalScale, fontHeight);
    }

    /** The text a rotary slider shows for its value: whole numbers when the slider moves in
        whole steps, else two decimals. */
    static juce::String getRotaryValueText (double value, double interval);

    // Buttons, labels and text editors (TarnyLookButtons.cpp).
    void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour& backgroundColour,
                               bool isMouseOverButton, bool isButtonDown) override;
    void drawButtonText (juce::Graphics&, juce::TextButton&, bool isMouseOverButton, bool isButtonDown) override;
    void drawToggleButton (juce::Graphics&, juce::ToggleButton&, bool isMouseOverButton, bool isButtonDown) override;
    void drawTickBox (juce::Graphics&, juce::Component&, float x, float y, float w, float h, bool ticked,
                      bool isEnabled, bool isMouseOverButton, bool isButtonDown) override;
    void drawDrawableButton (juce::Graphics&, juce::DrawableButton&, bool isMouseOverButton, bool isButtonDown) override;
    void fillTextEditorBackground (juce::Graphics&, int width, int height, juce::TextEditor&) override;
    void drawTextEditorOutline (juce::Graphics&, int width, int height, juce::TextEditor&) override;
    void drawLabel (juce::Graphics&, juce::Label&) override;

    // Scrollbars, sliders and resizer bars (TarnyLookBars.cpp).
    bool areScrollbarButtonsVisible() override;
    void drawScrollbarButton (juce::Graphics&, juce::ScrollBar&, int width, int height, int buttonDirection,
                              bool isScrollbarVertical, bool isMouseOverButton, bool isButtonDown) override;
    void drawScrollbar (juce::Graphics&, juce::ScrollBar&, int x, int y, int width, int height, bool isScrollbarVertical,
                        int thumbStartPosition, int thumbSize, bool isMouseOver, bool isMouseDown) override;
    int getDefaultScrollbarWidth() override;
    int getScrollbarButtonSize (juce::ScrollBar&) override;
    void drawLinearSlider (juce::Graphics&, int x, int y, int width, int height, float sliderPos, float minSliderPos,
                           float maxSliderPos, const juce::Slider::SliderStyle, juce::Slider&) override;
    void drawRotarySlider (juce::Graphics&, int x, int y, int width, int height, float sliderPosProportional,
                           float rotaryStartAngle, float rotaryEndAngle, juce::Slider&) override;
    void drawStretchableLayoutResizerBar (juce::Graphics&, int w, int h, bool isVerticalBar, bool isMouseOver,
                                          bool isMouseDragging) override;

    // Menus, combo boxes, windows, tabs, tables and property panels (TarnyLookPanels.cpp).
    void drawPopupMenuBackground (juce::Graphics&, int width, int height) override;
    void drawPopupMenuItem (juce::Graphics&, const juce::Rectangle<int>& area, bool isSeparator, bool isActive,
                            bool isHighlighted, bool isTicked, bool hasSubMenu, const juce::String& text,
                            const juce::String& shortcutKeyText, const juce::Drawable* icon,
                            const juce::Colour* textColour) override;
    juce::Font getPopupMenuFont() override;
    void drawMenuBarBackground (juce::Graphics&, int width, int height, bool isMouseOverBar, juce::MenuBarComponent&) override;
    void drawMenuBarItem (juce::Graphics&, int width, int height, int itemIndex, const juce::String& itemText,
                          bool isMouseOverItem, bool isMenuOpen, bool isMouseOverBar, juce::MenuBarComponent&) override;
    void drawComboBox (juce::Graphics&, int width, int height, bool isButtonDown, int buttonX, int buttonY,
                       int buttonW, int buttonH, juce::ComboBox&) override;
    void fillResizableWindowBackground (juce::Graphics&, int w, int h, const juce::BorderSize<int>&,
                                        juce::ResizableWindow&) override;
    void drawDocumentWindowTitleBar (juce::DocumentWindow&, juce::Graphics&, int w, int h, int titleSpaceX,
                                     int titleSpaceW, const juce::Image* icon, bool drawTitleTextOnLeft) override;
    juce::Button* createDocumentWindowButton (int buttonType) override;
    void drawAlertBox (juce::Graphics&, juce::AlertWindow&, const juce::Rectangle<int>& textArea, juce::TextLayout&) override;
    int getTabButtonSpaceAroundImage() override;
    int getTabButtonOverlap (int tabDepth) override;
    void drawTabButton (juce::TabBarButton&, juce::Graphics&, bool isMouseOver, bool isMouseDown) override;
    void drawTableHeaderColumn (juce::Graphics&, juce::TableHeaderComponent&, const juce::String& columnName,
                                int columnId, int width, int height, bool isMouseOver, bool isMouseDown,
                                int columnFlags) override;
    void drawPropertyPanelSectionHeader (juce::Graphics&, const juce::String& name, bool isOpen, int width, int height) override;
    void drawPropertyComponentBackground (juce::Graphics&, int width, int height, juce::PropertyComponent&) override;
    void drawPropertyComponentLabel (juce::Graphics&, int width, int height, juce::PropertyComponent&) override;
    juce::Rectangle<int> getPropertyComponentContentPosition (juce::PropertyComponent&) override;

private:
    /** The bevel in the base colour with the usual corner, over the box. */
    static void bevel (juce::Graphics& g, float x, float y, float w, float h, float depth)
    {
        drawBevel (g, juce::Colours::transparentWhite, x, y, w, h, depth, -1.0f);
    }

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TarnyLook)
};
