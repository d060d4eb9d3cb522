/*
 * Reads a single skin control from its XML element and holds the values a view needs to draw it.
 * The control's value lies in 0…1 and is mapped to a frame number between start and end. Its strip
 * picture is the file named after the control, found beside its skin's file. While useControlArea
 * is off, every change to the graphic area is copied into the control area. The skin is held by
 * weak reference, so it can be deleted before its controls.
 */
#include "frame/SkinComp.h"

#include "frame/Skin.h"
#include "frame/SkinAttributes.h"
#include "frame/SkinFiles.h"
#include "frame/SkinOverlay.h"
#include "model/Identifiers.h"

#include <cmath>
#include <limits>

SkinComp::SkinComp (Skin* owner)
    : interpolation (juce::var (false)), useControlArea (juce::var (false)), sensitivity (juce::var (100.0)), gradient (juce::var (0.0)),
      skin (owner)
{
    graphicArea.setBounds (0, 0, 20, 20);
    controlArea.setBounds (0, 0, 20, 20);
    // This listener keeps the control area following the graphic area; changeListenerCallback
    // decides when it applies.
    graphicArea.addChangeListener (this);
}

SkinComp::~SkinComp()
{
    graphicArea.removeChangeListener (this);
    // From here on, weak references to this control read null.
    masterReference.clear();
}

void SkinComp::readXml (const juce::XmlElement& e)
{
    using namespace ids::skin;
    constexpr int intMin = std::numeric_limits<int>::min(), intMax = std::numeric_limits<int>::max();

    interpolation = e.getBoolAttribute (ids::skin::interpolation, false);
    useControlArea = e.getBoolAttribute (usecontrollarea, false);
    setName (e.getStringAttribute (ids::id));
    // Limited, since a knob divides by it and a zero or negative distance makes no drag.
    sensitivity = SkinAttributes::readDouble (e, ids::skin::sensitivity, (double) sensitivity.getValue(),
                                              minSensitivity, maxSensitivity);

    graphicArea.setBoundsRect (SkinAttributes::parseRectangle (e.getStringAttribute (graphicarea)));
    controlArea.setBoundsRect (SkinAttributes::parseRectangle (e.getStringAttribute (controllarea)));
    readoutArea = SkinAttributes::parseRectangle (e.getStringAttribute (readoutarea));

    type = SkinAttributes::readInt (e, ids::type, 0, intMin, intMax);
    clip = SkinAttributes::readInt (e, ids::skin::clip, 0, intMin, intMax);

    // Frame numbers are limited so that end − start and the strip's rows cannot overflow.
    start = SkinAttributes::readInt (e, ids::skin::start, 0, -maxFrameNumber, maxFrameNumber);
    end = juce::jmax (end, start);
    end = SkinAttributes::readInt (e, ids::skin::end, 0, -maxFrameNumber, maxFrameNumber);
    // This step makes start ≤ end. For example, start 10 with no end attribute gives end 0, and
    // then start 0.
    start = juce::jmin (start, end);

    title = e.getStringAttribute (ids::skin::title);
    help = e.getStringAttribute (ids::skin::help);
    gradient = SkinAttributes::readDouble (e, ids::skin::gradient, 0.0, 0.0, 1.0);

    const auto* list = getList();
    // When the attribute is absent, the index falls back to the control's position in its list, or
    // to 0 when the control is in none.
    parameterIndex = SkinAttributes::readInt (e, ids::skin::parameterIndex,
                                              list != nullptr ? list->indexOf (this) : 0, intMin, intMax);
    sendChangeMessage();
}

Skin* SkinComp::getSkin() const
{
    return skin.get();
}

int SkinComp::getSensitivity() const
{
    const auto s = (double) sensitivity.getValue();
    // The Value can be set after reading, so it is clamped again here. Not a number gives the
    // minimum sensitivity.
    return std::isnan (s) ? (int) minSensitivity : (int) juce::jlimit (minSensitivity, maxSensitivity, s);
}

void SkinComp::setValue (double newValue)
{
    if (std::isnan (newValue))
        return;

    // Not a number is ignored. Any other value is clamped, so 1.7 becomes 1.
    value = juce::jlimit (0.0, 1.0, newValue);
    sendChangeMessage();
}

double SkinComp::getFramePosition() const
{
    // For example, start 0, end 60 and value 0.5 give frame 30.0.
    return start + (double) (end - start) * getValue();
}

juce::File SkinComp::getStripFile() const
{
    auto* s = skin.get();
    // There is no strip while the skin is gone or has not yet read a file.
    if (s == nullptr || s->getFile() == juce::File())
        return {};
    return SkinFiles::imageFileIn (s->getFile().getParentDirectory(), getName());
}

juce::Image SkinComp::renderOverlay (const juce::Rectangle<int>& area) const
{
    const auto g = (double) gradient.getValue();
    // A gradient that is not a number draws as 0, and any other gradient is clamped to 0…1.
    return renderSkinOverlay (clip, std::isnan (g) ? 0.0 : juce::jlimit (0.0, 1.0, g), area.getWidth(), area.getHeight());
}

void SkinComp::checkBounds (juce::Rectangle<int>& bounds, const juce::Rectangle<int>&, const juce::Rectangle<int>&,
                            bool, bool, bool, bool)
{
    // Only the bounds are used here. The origin is kept at 0 or more, and each side is kept at
    // least 4 pixels long.
    bounds = { juce::jmax (0, bounds.getX()), juce::jmax (0, bounds.getY()),
               juce::jmax (4, bounds.getWidth()), juce::jmax (4, bounds.getHeight()) };
}

void SkinComp::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    if (source == &graphicArea && ! (bool) useControlArea.getValue())
        controlArea.copyBoundsFrom (graphicArea);
}
