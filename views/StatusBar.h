#pragma once

#include "model/HelpRenderer.h"
#include "toolkit/BevelOverlayComp.h"

#include <memory>

/** The help strip at the bottom of the editor: shows the help text of what the mouse
    points at, or the help view of a help source (a parameter control's row). */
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

    /** Shows the source's help view in place of any text. */
    void showHelp (HelpCompSource* source) override;
    /** Shows the help text of the component's help key (or its tooltip); clears for null. */
    void showHelp (juce::Component* component) override;

    /** The text shown now (empty while a help view shows). */
    const juce::String& getHelpText() const noexcept { return helpText; }
    juce::Component* getHelpView() const noexcept { return helpView.get(); }

    void paint (juce::Graphics& g) override;
    void resized() override;

private:
    juce::String helpText;
    std::unique_ptr<juce::Component> helpView;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (StatusBar)
};
