/*
 * Gathers the parameters an LV2 bundle declares by scanning its Turtle text line by line. Lines
 * are grouped into statements, each starting at a line that begins in the first column, and each
 * statement with the exact line "\ta lv2:Parameter ;" becomes a Parameter. read parses every .ttl
 * file into one list and then checks it, and find looks the list up by label.
 */
#include "Lv2Description.h"

namespace
{
    /** The text between the first pair of double quotes. */
    juce::String quoted (const juce::String& line)
    {
        // Gives an empty string when the line holds no quote.
        return line.fromFirstOccurrenceOf ("\"", false, false).upToFirstOccurrenceOf ("\"", false, false);
    }

    /** The number after the property name ("lv2:minimum -24 ;" gives -24). */
    double number (const juce::String& line)
    {
        // "lv2:minimum -24 ;" leaves "-24 ;", which getDoubleValue reads as -24; a line with no
        // space gives 0.
        return line.trim().fromFirstOccurrenceOf (" ", false, false).trim().getDoubleValue();
    }
}

const Lv2Description::Parameter* Lv2Description::find (const juce::String& label) const
{
    // With duplicate labels, the first one parsed wins.
    for (auto& p : parameters)
        if (p.label == label)
            return &p;
    return nullptr;
}

void Lv2Description::parse (const juce::String& turtle)
{
    // A statement starts at a line that starts in the first column; properties of the
    // subject are indented once, those of its scale points twice.
    juce::StringArray statement;
    auto finish = [this, &statement]
    {
        if (! statement.isEmpty() && statement.contains ("\ta lv2:Parameter ;"))
        {
            Parameter p;
            p.uri = statement[0].trim();
            for (auto& line : statement)
            {
                if (line.startsWith ("\trdfs:label"))
                    p.label = quoted (line);
                else if (line.startsWith ("\tlv2:minimum"))
                    p.minimum = number (line);
                else if (line.startsWith ("\tlv2:maximum"))
                    p.maximum = number (line);
                else if (line.startsWith ("\tlv2:default"))
                    p.defaultValue = number (line);
                else if (line.startsWith ("\tunits:unit"))
                    p.unit = line.fromFirstOccurrenceOf ("units:unit", false, false).upToFirstOccurrenceOf (";", false, false).trim();
                else if (line.startsWith ("\tlv2:portProperty"))
                {
                    // A later portProperty line overwrites both flags.
                    p.enumeration = line.contains ("lv2:enumeration");
                    p.toggled = line.contains ("lv2:toggled");
                }
                else if (line.startsWith ("\t\trdfs:label"))
                    p.scalePoints.push_back ({ quoted (line), 0.0 });
                else if (line.startsWith ("\t\trdf:value") && ! p.scalePoints.empty())
                    p.scalePoints.back().value = number (line);
            }
            parameters.push_back (p);
        }
        statement.clear();
    };

    for (auto& line : juce::StringArray::fromLines (turtle))
    {
        // Indented and empty lines join the open statement, and the first line flushes an empty
        // one harmlessly.
        if (line.isNotEmpty() && ! juce::CharacterFunctions::isWhitespace (line[0]))
            finish();
        statement.add (line);
    }
    // Flushes the last statement, which has no following first-column line.
    finish();
}

Lv2Description Lv2Description::read (const juce::File& bundle, juce::String& error)
{
    Lv2Description description;
    for (auto& file : bundle.findChildFiles (juce::File::findFiles, false, "*.ttl"))
        description.parse (file.loadFileAsString());

    if (description.parameters.empty())
        error = "no parameter in the description of " + bundle.getFullPathName();
    // Each bad parameter overwrites the message, so only the last is reported. The description is
    // returned even when an error is set.
    for (auto& p : description.parameters)
        if (p.label.isEmpty() || ! (p.maximum > p.minimum))
            error = "parameter " + p.uri + " has no label or no range";
    return description;
}
