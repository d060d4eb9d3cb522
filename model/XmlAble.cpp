/*
 * Implements saving and loading one persistent object as a child element. save builds the head
 * with tag and type, adds the id, and then lets writeXml append the rest. load finds the first
 * matching child, restores its id and hands it to readXml, with loadMode set for the duration of
 * the call.
 */
#include "model/XmlAble.h"

#include "model/Identifiers.h"
#include "model/XmlChildren.h"

XmlAble::XmlAble (const juce::String& name) : xmlName (name) {}

void XmlAble::save (juce::XmlElement& parent, int mode)
{
    auto element = createXml();
    element->setAttribute (ids::id, getIdText());
    writeXml (*element, mode);
    // Ownership passes to the parent, and the element is appended after any existing children.
    parent.addChildElement (element.release());
}

void XmlAble::load (const juce::XmlElement& parent, int mode, VEXOHistory* history)
{
    // Restores the mode on every way out, readXml included.
    struct ModeScope
    {
        ModeScope (int& m, int value) : field (m) { field = value; }
        // Resets to noLoad, not to the value before the call, so after a nested load returns,
        // getLoadMode reads noLoad for the rest of the outer one.
        ~ModeScope() { field = noLoad; }
        int& field;
    } scope (loadMode, mode);

    if (auto* element = findXml (parent))
    {
        // Without an id attribute, the object keeps its current id.
        if (element->hasAttribute (ids::id))
            setIdFromText (element->getStringAttribute (ids::id));

        readXml (*element, mode, history);
    }
}

std::unique_ptr<juce::XmlElement> XmlAble::createXml() const
{
    auto element = std::make_unique<juce::XmlElement> (getTagName());
    element->setAttribute (ids::type, getTypeName());
    return element;
}

juce::String XmlAble::getTagName() const
{
    // Example: xml name "offline" with class "MultiOverSampler" gives "offlinemultioversampler";
    // an empty xml name gives "multioversampler".
    return (getXmlName() + getXmlClassName()).toLowerCase();
}

juce::XmlElement* XmlAble::findXml (const juce::XmlElement& parent) const
{
    return XmlChildren::findFirst (parent, getTagName());
}

juce::String XmlAble::getTypeName() const
{
    return typeNameFor (getXmlClassName());
}
