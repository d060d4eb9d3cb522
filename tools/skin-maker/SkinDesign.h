#pragma once

#include <juce_graphics/juce_graphics.h>

#include <functional>
#include <vector>

/** The look of e-tork's default skin: a dark hardware-style panel with value-arc knobs, a
    curve selector, lit switches and a gain-reduction meter.

    Everything is laid out in panel units (the editor's pixels at the skin's usual size) and
    drawn at `pixelsPerUnit` image pixels per unit, so that the skin stays sharp on screens
    of twice the density; the skin file's coordinates are image pixels. */
namespace SkinDesign
{
    inline constexpr int pixelsPerUnit = 2;
    inline constexpr int panelWidth = 900, panelHeight = 360;

    enum class Kind
    {
        knob,     // a continuous control with a value arc and a readout well
        selector, // one lit row per option
        toggle,   // a switch with a lit state
        meter     // a read-only bar
    };

    /** What the skin needs to know of the parameter a control shows. */
    struct Range
    {
        double minimum = 0.0, maximum = 1.0, defaultValue = 0.0;
        juce::StringArray options; // for a selector, in value order
    };

    struct Control
    {
        juce::String id;             // the parameter's name, which binds the control
        Kind kind = Kind::knob;
        juce::String label;          // engraved on the panel
        juce::Rectangle<int> area;   // the control's picture, in panel units
        Range range;
        int steps = 1;               // pointer steps over the range (knobs, meter)
        double unitScale = 1.0;      // range labels = value × unitScale
        bool arcFromMaximum = false; // the arc grows from the top of the range down
        bool signedLabels = false;   // "+" before positive range labels
        juce::Colour accent;
        juce::String help;           // one line, shown in the status bar

        /** The number of the last frame: frames 0 … lastFrame. A knob has two frames per
            step but the ends, so that a value shows as its nearest step whichever way the
            frame position rounds (frame k shows step (k + 1) / 2). */
        int lastFrame() const;
        /** The value frame k shows. */
        double valueOfFrame (int frame) const;
        /** Whether the view blends neighbouring frames: the meter's bar only. */
        bool interpolates() const { return kind == Kind::meter; }
        /** The well the editor writes a knob's value text into (panel units, panel
            coordinates); empty for the other controls. */
        juce::Rectangle<int> readoutArea() const;
        /** The type code of the skin file: 0 picture only, 1 continuous, 2 switch. */
        int typeCode() const;
        /** The frame the view shows for the parameter's default value. */
        int defaultFrame() const;
    };

    /** The controls, in the order of the skin file; `ranges` gives each control's parameter
        range by id. */
    std::vector<Control> makeControls (const std::function<Range (const juce::String& id)>& ranges);

    /** The panel around the controls: surfaces, engravings, scales and the product's name.
        Drawn in panel units; the controls' areas are left for paintControl. */
    void paintPanel (juce::Graphics& g, const std::vector<Control>& controls);

    /** The control's picture for one frame, inside its area (panel units, panel coordinates). */
    void paintControl (juce::Graphics& g, const Control& control, int frame);

}
