#pragma once

#include <juce_core/juce_core.h>

/** The text form of numbers in stored files: up to 20 significant digits, the shortest
    general notation, C locale ("0.5", "-6", "0.10000000000000000555"). */
juce::String numberToText (double value);

/** The shortest text that reads back as the same float, C locale: "1.9" for 1.9f, which
    numberToText writes as the double it widens to, "1.8999999761581420898". */
juce::String floatToShortestText (float value);

/** Parses a stored number. Returns false (and leaves `result` alone) for empty or
    malformed text; "inf" and "nan" parse as the non-finite values they name. */
bool textToNumber (const juce::String& text, double& result);

/** Reads a number as JUCE's readers of attribute values read it
    (juce::XmlElement::getDoubleAttribute, juce::String::getDoubleValue), without their
    integer overflow on a long exponent: white space first is skipped, the longest leading
    decimal number is read ("1.5px" reads 1.5), "nan" and "inf" as the values they name,
    text without a number reads 0, and a number beyond the range of a double reads as an
    infinity (0 below it). */
double leadingNumber (const juce::String& text);

/** The attribute's value read by leadingNumber; `fallback` when the element has none. */
double doubleAttribute (const juce::XmlElement& element, juce::StringRef name, double fallback);
