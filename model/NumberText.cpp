#include "model/NumberText.h"

#include <iomanip>
#include <locale>
#include <sstream>

juce::String numberToText (double value)
{
    std::ostringstream out;
    out.imbue (std::locale::classic());
    out << std::setprecision (20) << value;
    return juce::String (out.str());
}

bool textToNumber (const juce::String& text, double& result)
{
    const auto trimmed = text.trim();
    if (trimmed.isEmpty())
        return false;

    std::istringstream in (trimmed.toStdString());
    in.imbue (std::locale::classic());
    double parsed = 0.0;
    in >> parsed;
    if (in.fail())
    {
        const auto lower = trimmed.toLowerCase().trimCharactersAtStart ("+");
        if (lower == "inf" || lower == "infinity")
            parsed = std::numeric_limits<double>::infinity();
        else if (lower == "-inf" || lower == "-infinity")
            parsed = -std::numeric_limits<double>::infinity();
        else if (lower == "nan" || lower == "-nan")
            parsed = std::numeric_limits<double>::quiet_NaN();
        else
            return false;
    }
    else
    {
        in >> std::ws;
        if (! in.eof())
            return false;
    }
    result = parsed;
    return true;
}
