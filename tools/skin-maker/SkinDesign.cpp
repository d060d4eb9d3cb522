/*
 * Draws the clipper's panel and each of its controls, one picture per control frame, for a skin.
 * makeControls lays out the controls and fetches each one's range by its id through the caller's
 * function. paintPanel draws the static face: its section boxes, the knob captions and the meter's
 * scale. paintControl draws one control at one frame, turning the frame number into a value with
 * valueOfFrame and handing it to the painter for that control's kind. lastFrame and defaultFrame
 * tell how many frames a control has and which frame shows its default.
 */
#include "SkinDesign.h"

#include <cmath>

namespace SkinDesign
{
namespace
{
    namespace colours
    {
        // The painters take their shared colours from here; shades used in only one place are
        // written where they are used.
        const juce::Colour back { 0xff141619 };
        const juce::Colour panelTop { 0xff202327 }, panelBottom { 0xff17191c };
        const juce::Colour section { 0xff1b1e22 }, sectionEdge { 0xff2a2e34 };
        const juce::Colour well { 0xff0f1113 }, wellEdge { 0xff2a2f35 };
        const juce::Colour engraving { 0xff9aa4ae }, caption { 0xff7c8791 }, hint { 0xff76808a };
        const juce::Colour bright { 0xffe8ecf0 };
        const juce::Colour track { 0xff2b3036 }, tick { 0xff3a4047 };
        const juce::Colour teal { 0xff52c7d6 }, amber { 0xfff0a83a }, red { 0xffe0524a }, ember { 0xffe8643a };
    }

    constexpr float pi = juce::MathConstants<float>::pi;
    // The ring spans 1.5π, or 270 degrees, with its gap at the bottom; a proportion p maps to
    // arcStart + p × 1.5π, so 0.5 points straight up.
    constexpr float arcStart = -0.75f * pi, arcEnd = 0.75f * pi; // clockwise from 12 o'clock

    // The kerning factor is a fraction of the font height, so 0.14 adds 14 % of the height between
    // letters.
    juce::Font font (float height, bool bold = false, float kerning = 0.0f)
    {
        juce::Font f (height, bold ? juce::Font::bold : juce::Font::plain);
        f.setExtraKerningFactor (kerning);
        return f;
    }

    /** Upper-case text with air between the letters, as engraved on hardware. */
    void engrave (juce::Graphics& g, const juce::String& text, juce::Rectangle<float> area, juce::Colour colour,
                  juce::Justification justification = juce::Justification::centred, float height = 10.5f)
    {
        g.setColour (colour);
        g.setFont (font (height, true, 0.14f));
        g.drawText (text.toUpperCase(), area, justification, false);
    }

    juce::String minusSign (juce::String text)
    {
        // Replaces each hyphen with the Unicode minus sign U+2212, so negative numbers get a dash
        // of the width of "+".
        return text.replace ("-", juce::String::charToString ((juce::juce_wchar) 0x2212));
    }

    /** The meter's height for a reduction in dB, 0 … 1: the first dB take the most room. */
    float meterHeight (double reductionDb, double maximumDb)
    {
        // With a maximum of 24 dB, the divisor is ln 13 ≈ 2.56. So 2 dB gives ln 2 / 2.56 ≈ 0.27
        // and 6 dB gives ln 4 / 2.56 ≈ 0.54: the first quarter of the range takes over half the
        // height. 0 dB gives 0.
        return (float) (std::log1p (reductionDb / 2.0) / std::log1p (maximumDb / 2.0));
    }

    /** A whole-numbered end of a knob's range, in the knob's unit, signed where the knob's
        values are. */
    juce::String endLabel (const Control& c, double value)
    {
        // unitScale turns the range's values into the unit shown: an end of 1 with unitScale 100
        // shows as 100.
        const double shown = value * c.unitScale;
        auto text = juce::String (shown, 0);
        // String (-0.3, 0) would read "-0"; anything within half a unit of zero shows as a plain
        // 0.
        if (std::abs (shown) < 0.5)
            text = "0"; // never "-0"
        else if (c.signedLabels && shown > 0.0)
            text = "+" + text;
        return minusSign (text);
    }

    //==============================================================================
    void paintKnob (juce::Graphics& g, const Control& c, double value)
    {
        const auto area = c.area.toFloat();
        // The ring's centre sits 40 px below the top of the 104 px knob area, which leaves room
        // under it for the end labels and the readout well.
        const juce::Point<float> centre (area.getCentreX(), area.getY() + 40.0f);
        const float ring = 34.0f;
        // Example: a range of -24 to 0 with a value of -12 gives 0.5, and the angle is 0, straight
        // up.
        const auto proportion = (float) ((value - c.range.minimum) / (c.range.maximum - c.range.minimum));
        const float angle = arcStart + proportion * (arcEnd - arcStart);

        // Ticks around the ring.
        g.setColour (colours::tick);
        // There are eleven ticks, at each tenth of the arc. They run from radius 38 to 40, outside
        // the 4 px stroke around radius 34.
        for (int i = 0; i <= 10; ++i)
        {
            const float a = arcStart + (float) i / 10.0f * (arcEnd - arcStart);
            g.drawLine (juce::Line<float> (centre.getPointOnCircumference (38.0f, a), centre.getPointOnCircumference (40.0f, a)), 1.0f);
        }

        const juce::PathStrokeType arcStroke (4.0f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded);
        juce::Path trackArc;
        trackArc.addCentredArc (centre.x, centre.y, ring, ring, 0.0f, arcStart, arcEnd, true);
        g.setColour (colours::track);
        g.strokePath (trackArc, arcStroke);

        // With arcFromMaximum, the lit arc runs from the top end of the range down to the value,
        // so it grows as the value is lowered. jmin and jmax put the two angles in increasing
        // order for addCentredArc.
        const float from = c.arcFromMaximum ? arcEnd : arcStart;
        // At the arc's origin the lit arc would have no length, so nothing is drawn.
        if (std::abs (angle - from) > 0.001f)
        {
            juce::Path valueArc;
            valueArc.addCentredArc (centre.x, centre.y, ring, ring, 0.0f, juce::jmin (from, angle), juce::jmax (from, angle), true);
            g.setColour (c.accent);
            g.strokePath (valueArc, arcStroke);
        }

        // The knob: a shadow, a softly lit body, a pointer.
        g.setColour (juce::Colours::black.withAlpha (0.45f));
        // The shadow is a 54 px disc shifted 2 px down, so it shows as a rim under the lower edge
        // of the 50 px body.
        g.fillEllipse (juce::Rectangle<float> (54.0f, 54.0f).withCentre (centre.translated (0.0f, 2.0f)));
        const auto body = juce::Rectangle<float> (50.0f, 50.0f).withCentre (centre);
        g.setGradientFill (juce::ColourGradient (juce::Colour (0xff434951), centre.x - 12.0f, centre.y - 16.0f,
                                                 juce::Colour (0xff1f2327), centre.x + 14.0f, centre.y + 22.0f, true));
        g.fillEllipse (body);
        g.setColour (juce::Colour (0xff0b0d0f));
        g.drawEllipse (body, 1.0f);
        g.setColour (juce::Colours::white.withAlpha (0.09f));
        // A faint ring 1.5 px inside the dark outline gives the body a lit edge.
        g.drawEllipse (body.reduced (1.5f), 1.0f);

        g.setColour (colours::bright);
        // The pointer runs from radius 9 to radius 21 at the value's angle, clear of both the
        // centre and the rim.
        g.drawLine (juce::Line<float> (centre.getPointOnCircumference (9.0f, angle), centre.getPointOnCircumference (21.0f, angle)), 2.6f);

        // The ends of the range, below the ring.
        g.setColour (colours::caption);
        g.setFont (font (10.0f));
        // Each end label is centred 12 px below its end of the ring and moved 2 px outward.
        const auto low = centre.getPointOnCircumference (ring, arcStart), high = centre.getPointOnCircumference (ring, arcEnd);
        g.drawText (endLabel (c, c.range.minimum), juce::Rectangle<float> (30.0f, 12.0f).withCentre (low.translated (-2.0f, 12.0f)),
                    juce::Justification::centred, false);
        g.drawText (endLabel (c, c.range.maximum), juce::Rectangle<float> (30.0f, 12.0f).withCentre (high.translated (2.0f, 12.0f)),
                    juce::Justification::centred, false);

        // The readout's well; the editor writes the value's own text into it.
        const auto box = c.readoutArea().toFloat();
        // readoutArea gives a strip 20 px high, 83 px below the knob's top and inset 6 px on each
        // side, within the knob's area.
        g.setColour (colours::well);
        g.fillRoundedRectangle (box, 4.0f);
        g.setColour (colours::wellEdge);
        g.drawRoundedRectangle (box.reduced (0.5f), 4.0f, 1.0f);
    }

    /** A small sketch of a curve's transfer shape, x and y 0 … 1. */
    juce::Path curveSketch (int curve, juce::Rectangle<float> box)
    {
        // x runs from 0 to 1.6 in 40 steps, so the sketch shows each curve past the point where
        // clipping starts. The x / 1.6 below maps x back onto the box's width.
        juce::Path p;
        for (int i = 0; i <= 40; ++i)
        {
            const double x = 1.6 * i / 40.0;
            double y = 0.0;
            switch (curve)
            {
                case 0:  y = juce::jmin (x, 1.0); break;                                          // classic
                case 1:  y = std::tanh (x) + (x > 0.8 ? 0.04 * std::sin (x * 40.0) : 0.0); break; // noisy
                // Cases 2 to 4 all use x / (1 + xⁿ)^(1/n); a larger n bends more sharply. At x =
                // 1, n = 4 gives 2^-0.25 ≈ 0.84 and n = 8 gives 2^-0.125 ≈ 0.92.
                case 2:  y = x / std::pow (1.0 + std::pow (x, 4.0), 0.25); break;                 // clean
                case 3:  y = x / std::pow (1.0 + std::pow (x, 3.0), 1.0 / 3.0); break;            // cleanII
                default: y = x / std::pow (1.0 + std::pow (x, 8.0), 0.125); break;                // glassy
            }
            // y is capped at 1.05, and the box's height stands for 1.05, so the ripple above 1
            // stays inside the box.
            const juce::Point<float> pt (box.getX() + (float) (x / 1.6) * box.getWidth(),
                                         box.getBottom() - (float) juce::jmin (y, 1.05) / 1.05f * box.getHeight());
            if (i == 0)
                p.startNewSubPath (pt);
            else
                p.lineTo (pt);
        }
        return p;
    }

    /** A small lamp: lit in the accent colour with a glow, or dark with a rim. */
    void paintLed (juce::Graphics& g, juce::Point<float> centre, juce::Colour accent, bool on)
    {
        const auto lamp = juce::Rectangle<float> (8.0f, 8.0f).withCentre (centre);
        // A lit lamp gets a 22 px radial glow that fades to transparent at radius 11, under its 8
        // px lamp, and returns early without the dark rim.
        if (on)
        {
            g.setGradientFill (juce::ColourGradient (accent.withAlpha (0.55f), centre, accent.withAlpha (0.0f), centre.translated (11.0f, 0.0f), true));
            g.fillEllipse (juce::Rectangle<float> (22.0f, 22.0f).withCentre (centre));
            g.setColour (accent);
            g.fillEllipse (lamp);
            return;
        }
        g.setColour (juce::Colour (0xff2c3137));
        g.fillEllipse (lamp);
        g.setColour (colours::tick);
        g.drawEllipse (lamp, 1.0f);
    }

    void paintSelector (juce::Graphics& g, const Control& c, int selected)
    {
        const auto area = c.area.toFloat();
        const int n = c.range.options.size();
        // Rows share the height equally: a 200 px area with five options gives 40 px rows, and the
        // 3 px trimmed at the top and bottom leaves 34 px.
        const float rowHeight = area.getHeight() / (float) n;
        for (int i = 0; i < n; ++i)
        {
            const auto row = juce::Rectangle<float> (area.getX(), area.getY() + rowHeight * (float) i, area.getWidth(), rowHeight).reduced (0.0f, 3.0f);
            const bool on = i == selected;
            if (on)
            {
                g.setColour (juce::Colour (0xff252a30));
                g.fillRoundedRectangle (row, 5.0f);
                g.setColour (c.accent.withAlpha (0.55f));
                g.drawRoundedRectangle (row.reduced (0.5f), 5.0f, 1.0f);
            }

            // The lamp sits 15 px into the row; the text keeps 30 px on its left for the lamp and
            // 40 px on its right for the sketch.
            paintLed (g, { row.getX() + 15.0f, row.getCentreY() }, c.accent, on);

            g.setColour (on ? colours::bright : colours::engraving);
            g.setFont (font (13.5f, on));
            g.drawText (c.range.options[i], row.withTrimmedLeft (30.0f).withTrimmedRight (40.0f), juce::Justification::centredLeft, false);

            g.setColour (on ? c.accent : colours::caption.withAlpha (0.6f));
            // The row index is used as the curve number, so the order of the options must match
            // the cases in curveSketch.
            g.strokePath (curveSketch (i, juce::Rectangle<float> (row.getRight() - 34.0f, row.getY() + 9.0f, 24.0f, row.getHeight() - 18.0f)),
                          juce::PathStrokeType (1.5f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
        }
    }

    void paintToggle (juce::Graphics& g, const Control& c, bool on)
    {
        const auto area = c.area.toFloat().reduced (1.0f);
        // A vertical gradient that is slightly lighter while the toggle is on.
        g.setGradientFill (juce::ColourGradient (on ? juce::Colour (0xff2a3036) : juce::Colour (0xff24282d), 0.0f, area.getY(),
                                                 on ? juce::Colour (0xff1f2327) : juce::Colour (0xff1b1e22), 0.0f, area.getBottom(), false));
        g.fillRoundedRectangle (area, 6.0f);
        g.setColour (on ? c.accent.withAlpha (0.7f) : juce::Colour (0xff31363d));
        g.drawRoundedRectangle (area.reduced (0.5f), 6.0f, 1.0f);

        paintLed (g, { area.getX() + 16.0f, area.getCentreY() }, c.accent, on);

        engrave (g, c.label, area.withTrimmedLeft (26.0f).withTrimmedRight (8.0f), on ? colours::bright : colours::engraving,
                 juce::Justification::centred, 11.0f);
    }

    void paintMeter (juce::Graphics& g, const Control& c, double reductionDb)
    {
        const auto area = c.area.toFloat();
        g.setColour (colours::well);
        g.fillRoundedRectangle (area, 4.0f);
        g.setColour (colours::wellEdge);
        g.drawRoundedRectangle (area.reduced (0.5f), 4.0f, 1.0f);

        const auto inner = area.reduced (4.0f);
        // inner.withHeight keeps the top edge, so the bar hangs down from the top, matching the
        // scale in paintPanel, which puts 0 dB at the top.
        const float h = inner.getHeight() * meterHeight (reductionDb, c.range.maximum);
        if (h > 0.0f)
        {
            const auto bar = inner.withHeight (h);
            g.setGradientFill (juce::ColourGradient (colours::amber, 0.0f, inner.getY(), colours::ember, 0.0f, inner.getBottom(), false));
            g.fillRoundedRectangle (bar, 2.0f);
            // Segments, as on a hardware meter.
            g.setColour (colours::well.withAlpha (0.55f));
            // A dark 1 px line every 3 px down the bar cuts it into segments.
            for (float y = inner.getY() + 3.0f; y < bar.getBottom(); y += 3.0f)
                g.fillRect (bar.getX(), y, bar.getWidth(), 1.0f);
        }
    }
}

//==============================================================================
int Control::lastFrame() const
{
    switch (kind)
    {
        // A knob has 2 × steps + 1 frames. valueOfFrame maps frame f to step (f + 1) / 2, so with
        // 48 steps frames 1 and 2 both show step 1, and frame 96 shows step 48, the maximum.
        case Kind::knob:     return 2 * steps;
        // A selector has one frame per option, a toggle two and a meter steps + 1.
        case Kind::selector: return range.options.size() - 1;
        case Kind::toggle:   return 1;
        case Kind::meter:    return steps;
    }
    return 0;
}

double Control::valueOfFrame (int frame) const
{
    const int step = kind == Kind::knob ? (frame + 1) / 2 : frame;
    // A selector divides by lastFrame, so frame i of n options gives minimum + (maximum − minimum)
    // × i / (n − 1). jmax (1, …) keeps a zero count from dividing by zero, and a toggle's frame 1
    // gives the maximum.
    const int count = kind == Kind::knob || kind == Kind::meter ? steps : lastFrame();
    return range.minimum + (range.maximum - range.minimum) * (double) step / (double) juce::jmax (1, count);
}

juce::Rectangle<int> Control::readoutArea() const
{
    // Only knobs have a readout; for any other kind the rectangle is empty.
    if (kind != Kind::knob)
        return {};
    return { area.getX() + 6, area.getY() + 83, area.getWidth() - 12, 20 };
}

int Control::typeCode() const
{
    switch (kind)
    {
        // Knobs and selectors share code 1.
        case Kind::toggle: return 2;
        case Kind::meter:  return 0;
        default:           return 1;
    }
}

int Control::defaultFrame() const
{
    // Example: a knob with 48 steps has lastFrame 96, so a default halfway along the range rounds
    // to frame 48, which is step 24. A toggle is on for any nonzero default.
    const double proportion = (range.defaultValue - range.minimum) / (range.maximum - range.minimum);
    if (kind == Kind::toggle)
        return proportion != 0.0 ? 1 : 0;
    return (int) std::round (proportion * lastFrame());
}

std::vector<Control> makeControls (const std::function<Range (const juce::String&)>& ranges)
{
    // Knobs share a row at y 118 and an 80 × 104 area; only x, the steps and the range differ.
    const auto knob = [&] (const char* id, const char* label, int x, int steps, const char* help)
    {
        Control c;
        c.id = id;
        c.kind = Kind::knob;
        c.label = label;
        c.area = { x, 118, 80, 104 };
        c.range = ranges (id);
        c.steps = steps;
        c.accent = colours::teal;
        c.help = help;
        return c;
    };
    const auto toggle = [&] (const char* id, const char* label, juce::Rectangle<int> area, juce::Colour accent, const char* help)
    {
        Control c;
        c.id = id;
        c.kind = Kind::toggle;
        c.label = label;
        c.area = area;
        c.range = ranges (id);
        c.accent = accent;
        c.help = help;
        return c;
    };

    std::vector<Control> controls;
    // At x 40 and 168, the first two knobs fall inside the "input" section that paintPanel draws
    // from x 16 to 272.
    controls.push_back (knob ("threshold", "threshold", 40, 48, "Level where clipping starts, -24 to 0 dB; lower drives the curve harder."));
    // The lit arc starts from the range's top end (see paintKnob).
    controls.back().arcFromMaximum = true;
    controls.push_back (knob ("knee", "knee", 168, 20, "Softness of the bend into clipping, 0 % (hard) to 100 % (round)."));
    // The ends of this range show as percentages.
    controls.back().unitScale = 100.0;

    Control curve;
    curve.id = "type";
    curve.kind = Kind::selector;
    curve.label = "curve";
    curve.area = { 300, 100, 152, 200 };
    curve.range = ranges ("type");
    curve.accent = colours::teal;
    curve.help = "The clipping curve: classic, noisy, clean, cleanII or glassy.";
    controls.push_back (curve);

    // At x 504 and 632, these two knobs fall inside the "output" section, from x 480 to 736.
    controls.push_back (knob ("makeup", "makeup", 504, 48, "Gain after clipping, 0 to +24 dB; unused with auto gain or monitor on."));
    controls.back().signedLabels = true;
    controls.push_back (knob ("ceiling", "ceiling", 632, 60, "Output peak level while auto gain is on, -6 to 0 dB."));

    // Both toggles sit at y 262, under their sections' knobs; paintPanel writes their hints at y
    // 298, just beneath them.
    controls.push_back (toggle ("autoGain", "auto gain", { 544, 262, 128, 30 }, colours::teal,
                                "The output peaks at the ceiling, whatever threshold and makeup."));
    controls.push_back (toggle ("monitor", "monitor", { 80, 262, 128, 30 }, colours::amber,
                                "Hear the clipped signal at its threshold level."));
    // This toggle sits in the title strip at the top right, above the sections.
    controls.push_back (toggle ("bypass", "bypass", { 772, 13, 112, 30 }, colours::red,
                                "Leaves the signal unclipped; oversampling and mix still run."));

    Control meter;
    meter.id = "reduction";
    meter.kind = Kind::meter;
    meter.label = "reduction";
    meter.area = { 812, 100, 28, 216 };
    meter.range = ranges ("reduction");
    // 96 steps give 97 frames, so frame k shows minimum + (maximum − minimum) × k / 96.
    meter.steps = 96;
    meter.accent = colours::amber;
    meter.help = "Gain reduction of the peaks, 0 to 24 dB.";
    controls.push_back (meter);

    return controls;
}

//==============================================================================
void paintPanel (juce::Graphics& g, const std::vector<Control>& controls)
{
    const auto bounds = juce::Rectangle<float> ((float) panelWidth, (float) panelHeight);
    g.setGradientFill (juce::ColourGradient (colours::panelTop, 0.0f, 0.0f, colours::panelBottom, 0.0f, bounds.getBottom(), false));
    g.fillRect (bounds);
    g.setColour (colours::back);
    g.drawRect (bounds, 1.0f);

    // The product's name.
    g.setColour (colours::bright);
    g.setFont (font (26.0f, true, 0.02f));
    g.drawText ("e-tork", juce::Rectangle<float> (28.0f, 10.0f, 120.0f, 36.0f), juce::Justification::centredLeft, false);
    g.setColour (colours::teal);
    g.fillRoundedRectangle (28.0f, 46.0f, 22.0f, 2.5f, 1.25f);
    g.setColour (colours::engraving);
    g.setFont (font (12.5f));
    g.drawText ("oversampled clipper", juce::Rectangle<float> (118.0f, 10.0f, 220.0f, 36.0f), juce::Justification::centredLeft, false);

    struct Section { const char* caption; float x, width; };
    for (auto s : { Section { "input", 16.0f, 256.0f }, Section { "curve", 288.0f, 176.0f },
                    Section { "output", 480.0f, 256.0f }, Section { "reduction", 752.0f, 132.0f } })
    {
        const juce::Rectangle<float> face (s.x, 64.0f, s.width, 280.0f);
        g.setColour (colours::section);
        g.fillRoundedRectangle (face, 8.0f);
        g.setColour (colours::sectionEdge);
        g.drawRoundedRectangle (face.reduced (0.5f), 8.0f, 1.0f);
        g.setColour (juce::Colours::white.withAlpha (0.03f));
        g.drawHorizontalLine (65, s.x + 8.0f, s.x + s.width - 8.0f);
        engrave (g, s.caption, face.withHeight (26.0f).withTrimmedLeft (14.0f).translated (0.0f, 4.0f), colours::caption,
                 juce::Justification::centredLeft, 10.0f);
    }

    for (const auto& c : controls)
    {
        const auto area = c.area.toFloat();
        // Each caption sits 20 px above its knob's area and is 40 px wider than it, so long words
        // are not clipped.
        if (c.kind == Kind::knob)
            engrave (g, c.label, juce::Rectangle<float> (area.getX() - 20.0f, area.getY() - 20.0f, area.getWidth() + 40.0f, 16.0f), colours::engraving);

        if (c.kind == Kind::meter)
        {
            g.setFont (font (10.0f));
            for (double db : { 0.0, 1.0, 2.0, 3.0, 6.0, 9.0, 12.0, 18.0, 24.0 })
            {
                // The marks use the same meterHeight mapping and the same 4 px inset as
                // paintMeter's bar, so the bar's bottom edge meets the mark of its value.
                const float y = area.getY() + 4.0f + (area.getHeight() - 8.0f) * meterHeight (db, c.range.maximum);
                g.setColour (colours::tick);
                g.drawHorizontalLine ((int) std::round (y), area.getX() - 7.0f, area.getX() - 3.0f);
                g.setColour (colours::engraving);
                g.drawText (juce::String ((int) db), juce::Rectangle<float> (area.getX() - 38.0f, y - 6.0f, 28.0f, 12.0f),
                            juce::Justification::centredRight, false);
            }
            g.setColour (colours::caption);
            g.setFont (font (10.0f, true));
            g.drawText ("dB", juce::Rectangle<float> (area.getX() - 38.0f, area.getBottom() + 6.0f, 28.0f, 14.0f),
                        juce::Justification::centredRight, false);
        }
    }

    // What the switches below the knobs change.
    g.setColour (colours::hint);
    g.setFont (font (11.0f));
    g.drawText ("on: hear the clipping at threshold level", juce::Rectangle<float> (16.0f, 298.0f, 256.0f, 16.0f), juce::Justification::centred, false);
    g.drawText ("on: peaks at the ceiling, makeup unused", juce::Rectangle<float> (480.0f, 298.0f, 256.0f, 16.0f), juce::Justification::centred, false);
}

void paintControl (juce::Graphics& g, const Control& c, int frame)
{
    // Knobs and meters draw from the value; selectors and toggles take the frame number itself,
    // which is the option index or the on/off state.
    const auto value = c.valueOfFrame (frame);
    switch (c.kind)
    {
        case Kind::knob:     paintKnob (g, c, value); break;
        case Kind::selector: paintSelector (g, c, frame); break;
        case Kind::toggle:   paintToggle (g, c, frame != 0); break;
        case Kind::meter:    paintMeter (g, c, value); break;
    }
}
}
