/*
 * Turns the command line into render settings. `parseCommandLine` first refuses any argument that
 * is not valid UTF-8. `parseRenderArguments` then walks the arguments once, taking each option's
 * value either inline ("--name=value") or from the next argument, and accepting at most one
 * positional input. The walk stops at the first error or at help, and the error is returned as
 * text in `ParsedArguments`. `renderUsage` gives the help text for these options.
 */
#include "RenderJob.h"

#include "WorkingFolder.h"

#include "model/NumberText.h"
#include "model/XmlReading.h"

#include <cmath>
#include <cstring>

namespace
{
    constexpr int maxBlockSize = 65536;

    /** An argument's bytes as a message can show them: those outside printable ASCII as \xNN. */
    juce::String escaped (const char* argument)
    {
        juce::String text;
        // Bytes from space to tilde are copied; any other byte becomes four characters, so a tab
        // shows as \x09.
        for (auto* c = reinterpret_cast<const unsigned char*> (argument); *c != 0; ++c)
            text << (*c >= 0x20 && *c < 0x7f ? juce::String::charToString ((juce::juce_wchar) *c)
                                             : "\\x" + juce::String::toHexString ((int) *c).paddedLeft ('0', 2));
        return text;
    }
}

juce::String renderUsage()
{
    return "usage: etork-render [options] [--] [INPUT]\n"
           "Renders an audio file (WAV, FLAC or Ogg Vorbis), or a built-in demo signal when no\n"
           "INPUT is given, through e-tork as a plug-in host would.\n"
           "\n"
           "  -o, --output FILE     where to write (.wav: 32-bit float, .flac, .ogg); default\n"
           "                        INPUT-etork.wav beside the input, or etork-demo.wav\n"
           "  -b, --block N         samples per block (default 512)\n"
           "  -s, --set NAME=VALUE  set a parameter or setting by name and value text, as\n"
           "                        --describe lists them, e.g. --set threshold=-6\n"
           "                        --set realtime.ratio=x8 (repeatable)\n"
           "      --state FILE      load a saved state (XML) or a state chunk first\n"
           "      --preset FILE     apply a preset file, or a preset of the preset menu by\n"
           "                        its name, e.g. --preset \"drum bus\"\n"
           "      --offline         render with the offline oversampling settings\n"
           "      --no-compensate   keep the plug-in's latency in the output\n"
           "      --describe        print the plug-in's buses and parameters and stop\n"
           "      --json            with --describe: print JSON\n"
           "      --rate HZ         demo signal: sample rate (default 48000)\n"
           "      --seconds S       demo signal: length (default 6)\n"
           "      --channels N      demo signal: 1 or 2 channels (default 2)\n"
           "  -h, --help            show this text\n"
           "  --                    ends the options: INPUT may then begin with \"-\"\n";
}

ParsedArguments parseRenderArguments (const juce::StringArray& arguments)
{
    ParsedArguments parsed;
    auto& s = parsed.settings;
    bool haveInput = false, optionsEnded = false;

    // The loop ends at the first error or at help, so later arguments are never examined.
    for (int i = 0; i < arguments.size() && parsed.error.isEmpty() && ! parsed.help; ++i)
    {
        auto option = arguments[i];
        // Only the first "--" ends the options; a later "--" is taken as the input's name.
        if (option == "--" && ! optionsEnded)
        {
            optionsEnded = true;
            continue;
        }
        // A lone "-" is an input name, not an option.
        if (optionsEnded || ! option.startsWith ("-") || option == "-")
        {
            if (haveInput)
                parsed.error = "only one input file can be given (\"" + option + "\" is extra)";
            else if (option.isEmpty())
                parsed.error = "the input file's name is empty";
            else
                s.input = WorkingFolder::given (option);
            haveInput = true;
            continue;
        }

        juce::String value;
        bool inlineValue = false;
        // Only long options take an inline value, split at the first '=': "--set=a=b" gives the
        // value "a=b". A short option such as "-b" never splits.
        if (option.startsWith ("--") && option.containsChar ('='))
        {
            value = option.fromFirstOccurrenceOf ("=", false, false);
            option = option.upToFirstOccurrenceOf ("=", false, false);
            inlineValue = true;
        }

        auto takeValue = [&]() -> bool
        {
            // An inline value is used even when empty, so "--output=" reaches the empty-name
            // error.
            if (inlineValue)
                return true;
            if (i + 1 >= arguments.size())
            {
                parsed.error = option + " needs a value";
                return false;
            }
            // The next argument is taken whatever it is: "-o -x" names an output file "-x".
            value = arguments[++i];
            return true;
        };

        // The whole text must be the number: "1-2" or "48000e" are no numbers.
        auto takeNumber = [&] (double low, double high, double& number) -> bool
        {
            if (! takeValue())
                return false;
            const auto text = value.trim();
            // The character filter refuses text such as "48k" or " 1 2"; `textToNumber` must still
            // read the whole text. Writing the range test as a negation also refuses NaN.
            if (! text.containsOnly ("0123456789.-+eE") || ! textToNumber (text, number) || ! (number >= low && number <= high))
            {
                parsed.error = option + " needs a number from " + juce::String (low) + " to " + juce::String (high)
                               + ", got \"" + value + "\"";
                return false;
            }
            return true;
        };

        auto takeWholeNumber = [&] (int low, int high, int& whole) -> bool
        {
            double number = 0.0;
            if (! takeNumber (low, high, number))
                return false;
            // A fraction such as 1.5 for --block is refused here. The range was checked first, so
            // the cast to int cannot overflow.
            if (number != std::floor (number))
            {
                parsed.error = option + " needs a whole number from " + juce::String (low) + " to " + juce::String (high)
                               + ", got \"" + value + "\"";
                return false;
            }
            whole = (int) number;
            return true;
        };

        // A file's name: an empty one names none (not the working folder).
        auto takeFile = [&] (juce::File& file)
        {
            if (! takeValue())
                return;
            if (value.isEmpty())
                parsed.error = option + " needs a file name";
            else
                file = WorkingFolder::given (value);
        };

        double number = 0.0;
        if (option == "-h" || option == "--help")
            parsed.help = true;
        else if (option == "-o" || option == "--output")
            takeFile (s.output);
        else if (option == "-b" || option == "--block")
            takeWholeNumber (1, maxBlockSize, s.blockSize);
        else if (option == "-s" || option == "--set")
        {
            if (takeValue())
            {
                // The assignment is added even without '=', but the error set here ends the loop.
                if (! value.containsChar ('='))
                    parsed.error = option + " needs NAME=VALUE, got \"" + value + "\"";
                s.assignments.add (value);
            }
        }
        else if (option == "--state")
            takeFile (s.state);
        else if (option == "--preset")
            takeFile (s.preset);
        else if (option == "--offline")
            s.offline = true;
        else if (option == "--no-compensate")
            s.compensateLatency = false;
        else if (option == "--describe")
            s.describeOnly = true;
        else if (option == "--json")
            s.json = true;
        else if (option == "--rate")
        {
            // The rate must lie from 8000 to 768000 Hz; its product with --seconds is checked
            // against the file frame limit when rendering.
            if (takeNumber (8000, 768000, number))
                s.demoRate = number;
        }
        else if (option == "--seconds")
        {
            if (takeNumber (0.01, 3600, number))
                s.demoSeconds = number;
        }
        else if (option == "--channels")
            takeWholeNumber (1, 2, s.demoChannels);
        else
            parsed.error = "unknown option " + option + " (a name that begins with \"-\" goes after \"--\")";
    }

    return parsed;
}

ParsedArguments parseCommandLine (int argc, const char* const* argv)
{
    juce::StringArray arguments;
    for (int i = 1; i < argc; ++i)
    {
        // A name of other bytes would reach the kernel as other text (JUCE's strings hold
        // Unicode): it is refused for what it is.
        if (! XmlReading::isValidUtf8 (argv[i], std::strlen (argv[i])))
        {
            // The first argument that is not UTF-8 ends the parse before any option is read, so
            // only this error is reported.
            ParsedArguments parsed;
            parsed.error = "\"" + escaped (argv[i]) + "\" is not UTF-8 text, which names and values must be";
            return parsed;
        }
        arguments.add (juce::String::fromUTF8 (argv[i]));
    }
    return parseRenderArguments (arguments);
}
