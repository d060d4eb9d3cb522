#pragma once

#include "model/HelpRenderer.h"
#include "toolkit/BevelOverlayComp.h"

#include <memory>

/** The help strip at the bottom of the editor: it holds what the editor puts there, one
    thing at a time: a line of help text or a help view (a parameter control's help row).

    It is a HelpRenderer that shows nothing itself, so that help asked for by a control
    inside it (the help row's own value control) leaves the row in place. */
class StatusBar : public HelpRenderer,
                  public BevelOverlayComp
{
public:
    /** The component ID help lookups and the editor know the bar by. */
    static constexpr const char* componentID = "InlineHelpBar";
    /** Height of a standard row, in pixels: the bar's height when the product makes it. */
    static constexpr int standardRowHeight = 24;

    StatusBar();
    ~StatusBar() override;

    /** Replaces what the bar shows (null: nothing) and lays it over the whole bar. */
    void setHelpView (std::unique_ptr<juce::Component> view);
    juce::Component* getHelpView() const noexcept { return helpView.get(); }

    /** The text of the help line shown now; empty while a help view or nothing shows. */
    juce::String getHelpText() const;

    /** A line of help text as the bar shows it: one centred line in the look's small font
        holding as much of the text as reads whole at the line's width (see HelpLine). */
    static std::unique_ptr<juce::Label> createHelpLine (const juce::String& text);
    /** The font of the help lines. */
    static juce::Font getHelpFont();

    void paint (juce::Graphics& g) override;
    void resized() override;

private:
    std::unique_ptr<juce::Component> helpView;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (StatusBar)
};
