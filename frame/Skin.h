#pragma once

#include "frame/BoundsDriver.h"
#include "frame/SkinComp.h"
#include "model/OwnedList.h"
#include "model/PropertySource.h"
#include "model/SimpleNamableObject.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <atomic>
#include <memory>

/** A skin: a background picture and image-strip controls laid out by the skin file
    "skin.vexoskin" in a folder of its own, shown in place of the effect's standard view.

    A skin is identified by its folder name inside the skins folder (loadSkin); reading a
    file stops the loader, replaces the controls and starts the loader thread "skinloader",
    which decodes the images off the message thread. Views draw the pictures only once the
    loader's progress is exactly 1.0. Message thread, except the loader. */
class Skin : public SimpleNamableObject,
             public PropertySource,
             public juce::Value::Listener
{
public:
    /** Decodes the background and every control's strip, last control first. */
    class Loader : public juce::Thread,
                   public juce::ChangeBroadcaster
    {
    public:
        explicit Loader (Skin& skin);
        ~Loader() override;

        /** 0…1; exactly 1.0 only once every image of the current controls is loaded. */
        double getProgress() const noexcept { return progress.load (std::memory_order_acquire); }

        void run() override;

    private:
        friend class Skin;
        void setProgress (double p) noexcept { progress.store (p, std::memory_order_release); }

        std::atomic<double> progress { 0.0 };
        Skin& skin;
    };

    /** The property row "reset ui size". */
    class ResetSizeButton : public juce::ButtonPropertyComponent
    {
    public:
        explicit ResetSizeButton (Skin& skin);
        void buttonClicked() override;
        juce::String getButtonText() const override { return "reset"; }

    private:
        juce::WeakReference<Skin> skin;
    };

    static constexpr double minScale = 0.2, maxScale = 5.0;
    /** The display assumed for the default scale when there is none (tests, headless hosts). */
    static constexpr int fallbackDisplayWidth = 1920, fallbackDisplayHeight = 1080;
    /** The "scale" row's range, 0.2 to the largest scale, is never narrower than this. */
    static constexpr double scaleRowMinimumSpan = 0.01;

    Skin();
    ~Skin() override;

    /** Reads the skin named by its folder inside `skinsFolder`; false (and the skin
        unchanged) when the name is not a plain folder name or the file does not read. */
    bool loadSkin (const juce::File& skinsFolder, const juce::String& skinName);

    /** Reads a skin file (a bounded regular file of XML); false, and the skin, its file and
        its controls unchanged, when it does not read. */
    bool loadFromFile (const juce::File& file);

    /** Replaces everything from the skin file's root element and starts the loader. */
    virtual void readSkin (const juce::XmlElement& root);

    /** A new control of this skin, owned by the caller. */
    virtual std::unique_ptr<SkinComp> createComp();

    virtual int getWidth() const { return boundsDriver.getBounds().getWidth(); }
    virtual int getHeight() const { return boundsDriver.getBounds().getHeight(); }

    OwnedList<SkinComp>& getCompList() noexcept { return comps; }
    BoundsDriver& getBoundsDriver() noexcept { return boundsDriver; }
    Loader& getLoader() noexcept { return *loader; }
    double getLoaderProgress() const noexcept { return loader->getProgress(); }

    /** The skin file last read; none before the first successful read. */
    const juce::File& getFile() const noexcept { return file; }
    /** The folder name that identifies the skin; empty before the first read. */
    juce::String getSkinName() const;

    double getScale() const noexcept { return scale; }
    /** Limits the scale to 0.2 … the largest scale that fits the skin's room (not a number or
        the current scale change nothing); with notifyAll the skin, its controls and the
        "scale" row hear of it. */
    void setScale (double newScale, bool notifyAll);
    /** The largest scale at which the skin fits its room on screen: at most 5.0, at least 0.2. */
    double getLargestScale() const;
    /** The room the skin's page may take on screen, in logical pixels: the work area of the
        display its editor is on, less what the editor puts beside the page. Empty: the main
        display's work area (a 1920 × 1080 one when there is none). A scale that no longer
        fits comes down to the largest that does. */
    void setFitArea (const juce::Rectangle<int>& area);
    juce::Rectangle<int> getFitArea() const;
    /** The scale that fits the skin into its screen ratio of the main display (or of a
        1920 × 1080 display when there is none). */
    double getDefaultScale() const;
    /** The default scale for the given display area. */
    double getDefaultScaleFor (const juce::Rectangle<int>& display) const;
    void resetScale();
    /** The scale at which the skin fills the area, keeping its proportions. */
    double getScaleToFit (const juce::Rectangle<int>& area) const;

    bool isShowingReadouts() const { return (bool) showReadouts.getValue(); }
    double getScreenRatio() const { return (double) screenRatio.getValue(); }

    /** Every control, last to first, sends its change message. */
    void sendChangeToComps (bool synchronous);

    /** The background "background.jpg" beside the skin file, decoded on first use; null
        when there is none. Any thread. */
    juce::Image loadBackground();

    /** The last control whose name equals the text exactly; null when none. */
    SkinComp* findComp (const juce::String& name) const;

    /** Stops the loader (waiting until it has exited) and deletes every control. */
    void clearComps();

    juce::String getPropertySectionTitle() override { return "ui"; }
    juce::Array<juce::PropertyComponent*> getPropertyComponents() override;
    void valueChanged (juce::Value& value) override;

    /** The switch "show parameter readouts". */
    juce::Value showReadouts;
    /** The local bounds the skin view last gave itself; width and height 0 when it must size
        itself from the scale again. */
    juce::Rectangle<int> viewBounds;
    /** The skin's "bounds" in skin pixels; its x and y are the skin's origin. */
    BoundsDriver boundsDriver;

protected:
    /** Asks the loader to stop and waits until it has exited. */
    void stopLoader();

private:
    // Before everything the loader uses, so that it is deleted after them.
    std::unique_ptr<Loader> loader;
    juce::Value screenRatio;
    juce::Value scaleValue;
    double scale = -1.0;
    juce::Rectangle<int> fitArea; // empty: the main display's work area
    juce::CriticalSection backgroundLock;
    juce::Image background;
    OwnedList<SkinComp> comps;
    juce::File file;

    JUCE_DECLARE_WEAK_REFERENCEABLE (Skin)
    JUCE_DECLARE_NON_COPYABLE (Skin)
};
