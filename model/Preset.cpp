/*
 * Builds presets as XML elements from a file, from an element, or from a type and version, and
 * compares two presets by walking their attributes and children recursively. equals strips the
 * name from copies of both and hands them to presetsEqual. presetsEqual skips id and refid and
 * compares numeric-looking values after rounding to nine decimals. It compares every other value
 * as exact text and matches children by position.
 */
#include "model/Preset.h"

#include "model/Identifiers.h"
#include "model/NumberText.h"
#include "model/XmlReading.h"

#include <cmath>

Preset::Preset (const juce::File& f)
    : juce::XmlElement (ids::tmpPreset), file (f)
{
    // A failed parse keeps the tmpPreset tag and an empty type; the file member is set either way.
    if (auto root = XmlReading::parseFile (f))
    {
        type = root->getStringAttribute (ids::type);
        // Assignment replaces the tag, attributes and children with the root's.
        juce::XmlElement::operator= (*root);
    }
}

Preset::Preset (const juce::XmlElement& element)
    : juce::XmlElement (element)
{
}

Preset::Preset (const juce::String& presetType, double version)
    : juce::XmlElement (ids::preset), type (presetType)
{
    setAttribute (ids::type, presetType);
    // The version is the product's 32-bit number: written as that, "1.9", as the about box
    // says it; files that hold the double it widens to ("1.8999999761581420898") read alike.
    setAttribute (ids::version, floatToShortestText ((float) version));
}

Preset::Preset (const Preset& other)
    : juce::ChangeBroadcaster(), NamedObject(), NamableObject(), juce::XmlElement (other)
{
}

Preset::~Preset() = default;

void Preset::setName (const juce::String& newName)
{
    setAttribute (ids::name, newName);
}

juce::String Preset::getName() const
{
    return getStringAttribute (ids::name);
}

bool Preset::equals (const Preset& other) const
{
    // Copies are made so that neither preset loses its name attribute.
    juce::XmlElement theirs (other), mine (*this);
    theirs.removeAttribute (ids::name);
    mine.removeAttribute (ids::name);
    return presetsEqual (theirs, mine);
}

namespace
{
    // 9 decimal places, halves to even (the default rounding mode); equal infinities match.
    double scaledForComparison (const juce::String& text)
    {
        // 0.1234567894 and 0.1234567891 scale to 123456789.4 and 123456789.1; both round to
        // 123456789 and compare equal.
        return std::nearbyint (leadingNumber (text) * 1.0e9);
    }
}

bool Preset::presetsEqual (const juce::XmlElement& a, const juce::XmlElement& b)
{
    // The counts include id and refid even though the loop skips them.
    if (a.getNumAttributes() != b.getNumAttributes())
        return false;

    for (int i = a.getNumAttributes(); --i >= 0;)
    {
        const auto name = a.getAttributeName (i);
        if (name == ids::id || name == ids::refid)
            continue;

        if (! b.hasAttribute (name))
            return false;

        const auto x = a.getAttributeValue (i);
        const auto y = b.getStringAttribute (name);

        // Only a's value picks the mode: "1.5" matches "1.50", but "abc" and "abc " differ.
        if (x.containsOnly ("0123456789+-."))
        {
            if (scaledForComparison (x) != scaledForComparison (y))
                return false;
        }
        else if (x != y)
        {
            return false;
        }
    }

    if (a.getNumChildElements() != b.getNumChildElements())
        return false;

    for (int i = a.getNumChildElements(); --i >= 0;)
    {
        const auto* childA = a.getChildElement (i);
        const auto* childB = b.getChildElement (i);
        // Children are paired by index, so the same children in another order do not match.
        if (childA == nullptr || childB == nullptr || ! presetsEqual (*childA, *childB))
            return false;
    }

    return true;
}
