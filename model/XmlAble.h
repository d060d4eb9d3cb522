#pragma once

#include "model/IdObject.h"

#include <juce_core/juce_core.h>

#include <memory>

class VEXOHistory;

/** Declares the class name a persistent class saves under; tag and "type" derive from it.
    Put it in the public section of every concrete persistent class:
        XMLABLE_CLASS ("MultiOverSampler")
    The static form lets factories know a class's type name without an instance. */
#define XMLABLE_CLASS(classNameLiteral) \
    static juce::String xmlClassName() { return classNameLiteral; } \
    juce::String getXmlClassName() const override { return xmlClassName(); }

/** Base of every persistent object. It saves the object as one child element of a parent
    that its owner hands it, and finds and loads that element again:

        <"xmlname" + classname, lower case> type="classname, lower case" id="32 hex digits" ...

    "type" and "id" come first; writeXml adds the class's own attributes and children after
    them. Loading finds the first child whose tag matches ignoring case; the mode numbers
    (fullState, preset) are handed to readXml, which asks getLoadMode when it must tell them
    apart. Weak references to it read null once it is destroyed. */
class XmlAble : public virtual IdObject
{
public:
    /** Mode numbers shared by saving and loading; noLoad is the load mode outside a load. */
    enum Mode
    {
        fullState = 0,
        preset = 1,
        noLoad = 7
    };

    explicit XmlAble (const juce::String& xmlName = {});
    ~XmlAble() override = default;

    /** Appends this object's element (head, then writeXml) as the last child of `parent`. */
    virtual void save (juce::XmlElement& parent, int mode);

    /** Reads the first matching child of `parent`, if any: its "id" and then readXml.
        `history` receives undo steps for the changes readXml makes; null records none. */
    virtual void load (const juce::XmlElement& parent, int mode, VEXOHistory* history);

    /** A new element with this object's tag and "type". */
    virtual std::unique_ptr<juce::XmlElement> createXml() const;

    virtual juce::String getTagName() const;

    /** The first child of `parent` whose tag equals getTagName ignoring case, or null. */
    virtual juce::XmlElement* findXml (const juce::XmlElement& parent) const;

    virtual juce::String getXmlName() const { return xmlName; }
    virtual juce::String getTypeName() const;

    virtual void readXml (const juce::XmlElement& element, int mode, VEXOHistory* history) = 0;
    virtual void writeXml (juce::XmlElement& element, int mode) = 0;

    /** The mode of the load in progress, or noLoad. */
    virtual int getLoadMode() const { return loadMode; }

    /** The class name tag and type derive from ("MultiOverSampler"); see XMLABLE_CLASS. */
    virtual juce::String getXmlClassName() const = 0;

    /** Replaces the prefix of the tag (the offline oversampler setting uses "offline"). */
    void setXmlName (const juce::String& newXmlName) { xmlName = newXmlName; }

    /** The type name a class name saves under. */
    static juce::String typeNameFor (const juce::String& className) { return className.toLowerCase(); }

private:
    int loadMode = noLoad;
    juce::String xmlName;

    JUCE_DECLARE_WEAK_REFERENCEABLE (XmlAble)
};
