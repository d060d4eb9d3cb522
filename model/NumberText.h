#pragma once

#include <juce_core/juce_core.h>

/** The text form of numbers in stored files: up to 20 significant digits, the shortest
    general notation, C locale ("0.5", "-6", "0.10000000000000000555"). */
juce::String numberToText (double value);

/** Parses a stored number. Returns false (and leaves `result` alone) for empty or
    malformed text; "inf" and "nan" parse as the non-finite values they name. */
bool textToNumber (const juce::String& text, double& result);
