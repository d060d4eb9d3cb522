#pragma once

#include "frame/BoundsDriver.h"
#include "frame/SkinComp.h"
#include "frame/SkinImages.h"
#include "model/OwnedList.h"
#include "model/PropertySource.h"
#include "model/SimpleNamableObject.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>
#include <vector>

/** A skin: a background picture and image-strip controls laid out by the skin file
    "skin.vexoskin" in a folder of its own, shown in place of the effect's standard view.

    A skin is identified by its folder name inside the skins folder (loadSkin). Reading a
    file reads the layout and the controls only: the pictures are decoded while a view
    holds an ImageUse, at the size the views need, shared by every skin of the process that
    shows the same files at that size (SkinImages), and let go keepPicturesMs after the last
    use. While a first set decodes, each picture may be drawn as soon as it is decoded
    (getPicture); once a set is complete, only complete sets are drawn. Message thread. */
class Skin : public SimpleNamableObject,
             public PropertySource,
             public juce::Value::Listener
{
public:
    /** Tells the views how far the pictures they are to draw are decoded. Its progress is
        exactly 1.0 while getImages gives complete pictures; its change message follows each
        decoded picture and every change of the pictures. Message thread. */
    class Loader : public juce::ChangeBroadcaster,
                   private juce::ChangeListener
    {
    public:
        explicit Loader (Skin& skin);
        ~Loader() override;

        /** 0…1: 0 while no view holds the pictures. */
        double getProgress() const;

    private:
        friend class Skin;
        /** Listens to the set being decoded, and to that alone. */
        void watch (SkinImages* set);
        void changeListenerCallback (juce::ChangeBroadcaster* source) override;

        Skin& skin;
        SkinImages* watched = nullptr;
    };

    /** A view's hold on the skin's pictures, with the density it shows them at. While any is
        held the skin keeps pictures decoded at the size the densest view needs; releasing the
        last lets them go. Message thread. */
    class ImageUse
    {
    public:
        /** devicePixels: device pixels per skin pixel where the view shows the skin. */
        ImageUse (Skin& skin, double devicePixels);
        ~ImageUse();

        void setDevicePixels (double devicePixels);
        double getDevicePixels() const noexcept { return devicePixels; }

    private:
        juce::WeakReference<Skin> skin;
        double devicePixels;

        JUCE_DECLARE_NON_COPYABLE (ImageUse)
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
    double getLoaderProgress() const { return loader->getProgress(); }

    /** The complete pictures to draw: decoded at the size the views need or, while a larger
        size is being decoded, at the size they had; null while there are none. */
    const SkinImages* getImages() const;
    /** The background to draw: the complete pictures', else that of the pictures being
        decoded once it is decoded (it comes first); null before, and when there is none. */
    const SkinImages::Picture* getBackground() const;
    /** The picture of a stem (a control's strip; the background for an empty one): the
        complete pictures', else, while the first set is still decoding, that picture alone
        once it is decoded; null before, and when there is none of that stem. */
    const SkinImages::Picture* getPicture (const juce::String& stem) const;
    /** The image scale (at most 1, in steps of 1/16) for views showing a skin pixel on
        `devicePixels` device pixels. */
    static double imageScaleFor (double devicePixels);

    /** The skin file last read; none before the first successful read. */
    const juce::File& getFile() const noexcept { return file; }
    /** The folder name that identifies the skin; empty before the first read. */
    juce::String getSkinName() const;

    double getScale() const noexcept { return scale; }
    /** Limits the scale to 0.2 … 5.0 and, while the skin is shown, to the largest scale that
        fits its room on screen (not a number or the current scale change nothing); with
        notifyAll the skin, its controls and the "scale" row hear of it. A skin nobody shows
        keeps the scale it is given, so that nothing but an editor asks for the display. */
    void setScale (double newScale, bool notifyAll);
    /** The largest scale at which the skin fits its room on screen: at most 5.0, at least 0.2. */
    double getLargestScale() const;
    /** The room the skin's page may take on screen, in logical pixels: the work area of the
        display its editor is on, less what the editor puts beside the page. Empty: the main
        display's work area (a 1920 × 1080 one when there is none). A shown skin whose scale
        no longer fits comes down to the largest that does. */
    void setFitArea (const juce::Rectangle<int>& area);
    juce::Rectangle<int> getFitArea() const;
    /** The room the shown skin's page has from where its editor stands on the screen (a
        host grows its window to the right and downwards), in logical pixels; empty: the
        fit area's. The scales the user chooses (the "scale" row, "reset ui size") stop at
        the largest that fits it, so that the editor never grows past the screen's edge;
        the row still offers the scales of the whole fit area, and a window the host gives
        is filled whatever its size. */
    void setRoomFromHere (const juce::Rectangle<int>& area) { roomFromHere = area; }
    /** The largest scale at which the skin fits both its fit area and the room from where
        its editor stands. */
    double getLargestScaleFromHere() const;
    /** The scale that fits the skin into its screen ratio of the main display (or of a
        1920 × 1080 display when there is none). Asking connects to the display. */
    double getDefaultScale() const;

    /** Whether a view shows the skin (it holds an ImageUse): only then may the skin ask
        for the display. A skin read while shown takes the default scale at once; one read
        while nobody shows it stays unscaled, and the page that shows it gives it that
        scale. An instance without an editor must never connect to an X server. */
    bool isShown() const noexcept { return ! imageUses.isEmpty(); }
    /** The default scale for the given display area. */
    double getDefaultScaleFor (const juce::Rectangle<int>& display) const;
    void resetScale();
    /** Back to the scale a new instance's skin has: none while nobody shows the skin (the
        page that shows it gives it the default scale), the default scale while shown. */
    void forgetScale();
    /** The scale at which the skin fills the area, keeping its proportions. */
    double getScaleToFit (const juce::Rectangle<int>& area) const;

    bool isShowingReadouts() const { return (bool) showReadouts.getValue(); }
    double getScreenRatio() const { return (double) screenRatio.getValue(); }

    /** Every control, last to first, sends its change message. */
    void sendChangeToComps (bool synchronous);

    /** The background "background.jpg" beside the skin file; none before the first read. */
    juce::File getBackgroundFile() const;

    /** The last control whose name equals the text exactly; null when none. */
    SkinComp* findComp (const juce::String& name) const;

    /** Lets go of the pictures and deletes every control. */
    void clearComps();

    juce::String getPropertySectionTitle() override { return "ui"; }
    juce::Array<juce::PropertyComponent*> getPropertyComponents() override;
    void valueChanged (juce::Value& value) override;

    /** The switch "show parameter readouts". */
    juce::Value showReadouts;
    /** How long the pictures stay after the last view lets go of them (ms; 0: not at all),
        so that an editor closed and opened again soon finds them decoded. */
    int keepPicturesMs = 10000;
    /** The local bounds the skin view last gave itself; width and height 0 when it must size
        itself from the scale again. */
    juce::Rectangle<int> viewBounds;
    /** The skin's "bounds" in skin pixels; its x and y are the skin's origin. */
    BoundsDriver boundsDriver;

protected:
    /** The pictures of these requests at this scale: the process's shared set. */
    virtual std::shared_ptr<SkinImages> makeImages (std::vector<SkinImages::Request> requests, double scale);

private:
    /** Keeps, makes or lets go of the pictures as the uses need them. */
    void updateImages();
    void setComingImages (std::shared_ptr<SkinImages> set);
    std::vector<SkinImages::Request> getImageRequests() const;

    /** Lets go of the pictures kept after the last use. */
    struct PictureRelease : juce::Timer
    {
        explicit PictureRelease (Skin& s) : skin (s) {}
        void timerCallback() override;
        Skin& skin;
    };

    std::unique_ptr<Loader> loader;
    PictureRelease pictureRelease { *this };
    juce::Value screenRatio;
    juce::Value scaleValue;
    double scale = -1.0;
    juce::Rectangle<int> fitArea; // empty: the main display's work area
    juce::Rectangle<int> roomFromHere; // empty: the fit area
    OwnedList<SkinComp> comps;
    juce::File file;

    juce::Array<ImageUse*> imageUses;
    std::shared_ptr<SkinImages> shownImages;   // complete
    std::shared_ptr<SkinImages> comingImages;  // being decoded for the size the views need

    JUCE_DECLARE_WEAK_REFERENCEABLE (Skin)
    JUCE_DECLARE_NON_COPYABLE (Skin)
};
