#pragma once

#include "model/NamableObject.h"

#include <juce_core/juce_core.h>

/** One XML element describing the state of a preset source (the product or an effect
    element), with the file it came from or went to and its preset type.

    A preset is an XmlElement and is read and written as one. Its name is the element's
    "name" attribute. Comparison ignores names and ids (see presetsEqual), so the preset
    menu can tell whether the present state still matches the preset loaded last. */
class Preset : public NamableObject,
               public juce::XmlElement
{
public:
    /** Reads the file; a file that is missing, unreadable or not XML leaves an empty "tmp"
        element with no type. The file is remembered either way. */
    explicit Preset (const juce::File& file);

    /** A deep copy of the element, with no file and no type. */
    explicit Preset (const juce::XmlElement& element);

    /** An empty preset: tag "preset", then "type" and "version" (the shortest text of the
        version as a 32-bit number: "1.9"). */
    Preset (const juce::String& type, double version);

    /** Copies the element only: the copy has no file and no type. */
    Preset (const Preset& other);
    Preset& operator= (const Preset&) = delete;
    ~Preset() override;

    void setName (const juce::String& newName) override;
    juce::String getName() const override;
    bool isNameReadOnly() const override { return false; }

    void setFile (const juce::File& newFile) { file = newFile; }
    juce::File getFile() const { return file; }

    /** The root's "type" of the file read, or the type given at creation. */
    juce::String getType() const { return type; }

    /** Same state, names aside: the other preset's values decide which attributes are
        compared as numbers. */
    virtual bool equals (const Preset& other) const;
    virtual bool differs (const Preset& other) const { return ! equals (other); }

    /** The deep comparison of two preset elements. Tags take no part; "id" and "refid" are
        skipped; an attribute whose value in `a` holds only digits, signs and points is
        compared as a number to 9 decimal places, any other as exact text. */
    static bool presetsEqual (const juce::XmlElement& a, const juce::XmlElement& b);

private:
    juce::File file;
    juce::String type;

    JUCE_DECLARE_WEAK_REFERENCEABLE (Preset)
};
