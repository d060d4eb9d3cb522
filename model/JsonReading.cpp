#include "model/JsonReading.h"

#include "model/XmlReading.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <string>

namespace JsonReading
{
namespace
{
    /** Follows the parser's events, counting nesting; stops it past the limit. */
    struct DepthCounter : nlohmann::json::json_sax_t
    {
        explicit DepthCounter (int depthLimit) : limit (depthLimit) {}

        int limit;
        int depth = 0, deepest = 0;

        bool enter()
        {
            deepest = std::max (deepest, ++depth);
            return depth <= limit;
        }
        bool leave()
        {
            --depth;
            return true;
        }

        bool start_object (std::size_t) override { return enter(); }
        bool start_array (std::size_t) override { return enter(); }
        bool end_object() override { return leave(); }
        bool end_array() override { return leave(); }

        bool null() override { return true; }
        bool boolean (bool) override { return true; }
        bool number_integer (number_integer_t) override { return true; }
        bool number_unsigned (number_unsigned_t) override { return true; }
        bool number_float (number_float_t, const string_t&) override { return true; }
        bool string (string_t&) override { return true; }
        bool binary (binary_t&) override { return true; }
        bool key (string_t&) override { return true; }
        bool parse_error (std::size_t, const std::string&, const nlohmann::json::exception&) override { return false; }
    };
}

int nestingDepth (const juce::String& text, int limit)
{
    const auto* utf8 = text.toRawUTF8();
    const auto size = text.getNumBytesAsUTF8();
    if (size == 0 || ! XmlReading::isValidUtf8 (utf8, size))
        return -1;

    DepthCounter counter (limit);
    const bool passed = nlohmann::json::sax_parse (utf8, utf8 + size, &counter,
                                                   nlohmann::json::input_format_t::json, true, false);
    return passed ? counter.deepest : -1;
}

juce::var parse (const juce::String& text)
{
    if (nestingDepth (text) < 0)
        return {};
    return juce::JSON::parse (text);
}
}
