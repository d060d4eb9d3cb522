#pragma once

#include "frame/BoundsDriver.h"
#include "model/ListItem.h"
#include "model/SimpleNamableObject.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

class Skin;

/** One control of a skin: where its picture sits (graphic area) and where it takes the
    mouse (control area), both in the skin's design coordinates; the image strip of its
    frames, how its value picks a frame, its kind, its mask and its drag sensitivity.
    Its name is the control's "id", which names its image strip and binds it to a parameter.

    Message thread only; its strip is decoded by the skin's pictures (SkinImages). */
class SkinComp : public juce::ComponentBoundsConstrainer,
                 public ListItem,
                 public SimpleNamableObject,
                 public juce::ChangeListener
{
public:
    /** Limits of numbers read from a skin file. */
    static constexpr int maxFrameNumber = 1 << 16;
    static constexpr double minSensitivity = 1.0, maxSensitivity = 100000.0;

    explicit SkinComp (Skin* skin);
    ~SkinComp() override;

    /** Reads the control from one child element of the skin file's "comps". */
    void readXml (const juce::XmlElement& element);

    /** The skin, or null once it is gone. */
    Skin* getSkin() const;

    /** 0 a picture without input, 1 a continuous control, 2 a switch. */
    int getType() const noexcept { return type; }
    /** The mask shape: 0 and 2 a rectangle, 1 an ellipse, others hide the picture. */
    int getClip() const noexcept { return clip; }
    /** Pixels of mouse movement for a full-scale drag, at least 1. */
    int getSensitivity() const;
    int getParameterIndex() const noexcept { return parameterIndex; }
    const juce::String& getTitle() const noexcept { return title; }
    const juce::String& getHelp() const noexcept { return help; }
    void setTitle (const juce::String& newTitle) { title = newTitle; }

    /** Start and end frame numbers; end is never below start. */
    virtual juce::Range<int> getFrameRange() const { return { start, end }; }
    /** end − start: the last frame index of the strip. */
    virtual int getNumFrames() const { return end - start; }

    /** The value, 0…1. */
    virtual double getValue() const { return value; }
    /** Stores the value (limited to 0…1; not a number is ignored) and sends the change
        message. */
    virtual void setValue (double newValue);
    virtual double getDefaultValue() const { return 0.0; }

    /** start + (end − start) × value. */
    double getFramePosition() const;

    /** Where the control's value is written as text, in design coordinates; empty for a
        control without a readout. The text is drawn live, so that it is the value's own
        text rather than the nearest frame's picture of it. */
    const juce::Rectangle<int>& getReadoutArea() const noexcept { return readoutArea; }
    /** The text of the readout; empty for a control that has no value text of its own. */
    virtual juce::String getReadoutText() const { return {}; }

    /** The file of its strip, "<id>.jpg" next to the skin file; none when the id is not a
        plain file name or the skin has no file. */
    juce::File getStripFile() const;

    /** The mask for a view of the area's size (see renderSkinOverlay). */
    juce::Image renderOverlay (const juce::Rectangle<int>& area) const;

    /** The input component for the control area, owned by the caller; a knob here. */
    virtual std::unique_ptr<juce::Component> createControl();

    BoundsDriver& getGraphicArea() noexcept { return graphicArea; }
    BoundsDriver& getControlArea() noexcept { return controlArea; }

    juce::Value interpolation;  ///< bool: cross-fade between neighbouring frames
    juce::Value useControlArea; ///< bool: the control area is its own; else it follows the graphic area
    juce::Value sensitivity;    ///< pixels for a full-scale drag
    juce::Value gradient;       ///< 0…1: soft edge of the mask, a share of the size

    void checkBounds (juce::Rectangle<int>& bounds, const juce::Rectangle<int>& previous,
                      const juce::Rectangle<int>& limits, bool stretchingTop, bool stretchingLeft,
                      bool stretchingBottom, bool stretchingRight) override;
    void changeListenerCallback (juce::ChangeBroadcaster* source) override;

private:
    BoundsDriver graphicArea, controlArea;
    juce::Rectangle<int> readoutArea;
    juce::String help, title;

    juce::WeakReference<Skin> skin;
    int start = 0, end = 0;
    int parameterIndex = 0;
    double value = 0.0;
    int type = 0, clip = 0;

    JUCE_DECLARE_WEAK_REFERENCEABLE (SkinComp)
    JUCE_DECLARE_NON_COPYABLE (SkinComp)
};
