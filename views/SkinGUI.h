#pragma once

#include "frame/Skin.h"
#include "model/ParameterGroup.h"
#include "views/SkinCompGUI.h"

#include <functional>
#include <memory>

/** A view of a skin, which it never owns: it draws nothing itself and repaints whenever a
    child moves or changes size. */
class SkinViewComp : public juce::Component,
                     public juce::ChangeListener
{
public:
    explicit SkinViewComp (Skin* skin) : skin (skin) {}

    void paint (juce::Graphics&) override {}
    void childBoundsChanged (juce::Component*) override { repaint(); }

    /** The skin shown, or null once it is gone. */
    Skin* getSkin() const { return skin.get(); }

protected:
    juce::WeakReference<Skin> skin;
};

/** The skin page: the skin's background with, for every control of the skin, its picture
    and above it the holder of its invisible input, the skin file's first control topmost.

    Its size is the skin's size times the skin's scale, and a size its parent gives it
    becomes the largest scale at which the skin fits. While it lives it holds the skin's
    pictures at the density it shows them at (Skin::ImageUse). Until the background is
    decoded it shows one veil over the whole page with "loading p%" and a progress bar along
    the bottom edge, and reads no image; then the background, the controls' pictures joining
    it once all are decoded. While the skin has
    no controls it offers a chooser of skin files ("skin.vexoskin"); a chosen file goes to
    the page's skin choice, which takes only skins of the skins folder, by folder name.
    Controls inside it show readouts as the skin's setting says. Once the process begins to
    exit (processexit::hasBegun) it makes no more controls, takes in no change and paints
    nothing: an exiting host waits for none of it. Message thread only. */
class SkinGUI : public SkinViewComp,
                public juce::FilenameComponentListener,
                public ParameterGroup,
                private juce::AsyncUpdater
{
public:
    /** Takes the skin the user chose in the chooser; false when it refuses the file. */
    using SkinChoice = std::function<bool (const juce::File&)>;

    /** The height of the chooser row, and of a page whose skin has no size. */
    static constexpr int chooserHeight = 20;

    /** scale −1 keeps the skin's scale (or gives a skin that has none its default). */
    SkinGUI (Skin* skin, double scale, SkinChoice choice = {});
    ~SkinGUI() override;

    /** A filled comp list rebuilds the control views; every message sizes the page from
        the scale, lets every control lay itself out again and repaints. */
    void changeListenerCallback (juce::ChangeBroadcaster* source) override;
    /** Hands the chosen file to the skin choice; without one, loads it when it is the skin
        file of a folder beside the current skin's (the same skins folder). */
    void filenameComponentChanged (juce::FilenameComponent* chooser) override;
    bool isShowingReadouts() override;

    /** The picture of a control; the page owns it. */
    virtual std::unique_ptr<SkinCompGUI> createCompGUI (SkinComp& comp);

    /** Sets the page to the skin's size times its scale, unless it already has the size it
        last gave itself; 20 pixels high for a skin without a size. */
    void updateSize();

    void paint (juce::Graphics& g) override;
    void paintOverChildren (juce::Graphics& g) override;
    void resized() override;
    void parentHierarchyChanged() override;

    /** Device pixels per skin pixel where the page shows now: the skin's scale times the
        density of its display and any transform of its parents. */
    double getDevicePixelsPerSkinPixel() const;
    /** The skin's size times its scale, truncated: the size the page gives itself. */
    juce::Rectangle<int> getSizeAtScale() const;

    /** "loading p%" for a progress of 0 … 1, p in percent with up to six significant digits. */
    static juce::String getLoadingText (double progress);
    /** Whether the page shows the loading overlay now: until the progress is exactly 1 or
        the background is decoded. */
    bool isLoading() const;
    /** The loading overlay's colour, over the whole page. */
    static inline const juce::Colour loadingVeilColour { 0xff404040 };
    /** The progress bar's height: a fiftieth of the page's, at least 2 pixels. */
    int getLoadingBarHeight() const;

    const juce::OwnedArray<SkinCompGUI>& getCompGUIs() const noexcept { return compGUIs; }
    const juce::OwnedArray<SkinCompControll>& getCompControls() const noexcept { return compControls; }
    juce::FilenameComponent& getFileChooser() noexcept { return fileChooser; }

private:
    void rebuildCompViews();
    /** Tells the skin the density the page shows its pictures at. */
    void updateImageUse();
    /** Takes the size of the scale a given size has just set, so that the page settles at
        the skin's proportions at once instead of at the skin's next message. */
    void handleAsyncUpdate() override;

    juce::OwnedArray<SkinCompGUI> compGUIs;
    juce::OwnedArray<SkinCompControll> compControls;
    juce::FilenameComponent fileChooser;
    SkinChoice choice;
    std::unique_ptr<Skin::ImageUse> imageUse;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SkinGUI)
};
