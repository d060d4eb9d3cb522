// The product's help.txt: read as the product reads it, every entry looked up, expanded
// and formatted for the help bubble of a control named after it.
#include "FuzzSupport.h"
#include "Targets.h"

#include "model/DocTool.h"
#include "model/XmlReading.h"

int fuzz::help (const uint8_t* data, size_t size)
{
    fuzz::beginInput();
    fuzz::writeFile (fuzz::productFolder().getChildFile (DocTool::fileName), data, size);

    // A fresh table: the key list is kept across loads, and would grow from input to input.
    DocTool::deleteInstance();
    auto* help = DocTool::getInstance();
    help->loadHelp (fuzz::productFolder());

    // The keys of the header lines, roughly as the reader finds them.
    juce::String text;
    juce::StringArray lines;
    if (XmlReading::decodeText (data, size, text))
        lines.addLines (text);
    juce::Component control;
    for (const auto& line : lines)
    {
        if (! line.startsWith ("#"))
            continue;
        const auto key = line.removeCharacters ("#").upToFirstOccurrenceOf ("/", false, false);
        help->getTitle (key);
        help->getText (key);
        control.setName (key);
        help->createHelpText (&control);
    }
    fuzz::endInput();
    return 0;
}
