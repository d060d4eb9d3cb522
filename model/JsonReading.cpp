#include "model/JsonReading.h"

#include "model/XmlReading.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <limits>
#include <string>
#include <vector>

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

    /** Builds the document as juce::var, as JUCE's parser would build it: objects as
        DynamicObjects (a repeated name keeps its first place and its last value), integers
        as int below 2^31 in magnitude and as int64 beyond, other numbers as double (an
        integer too long for 64 bits too, where JUCE's parser overflows). */
    struct VarBuilder : DepthCounter
    {
        using DepthCounter::DepthCounter;

        juce::var root;
        std::vector<juce::var> open; // the arrays and objects being filled, innermost last
        std::vector<juce::Identifier> names; // per open object, the name of its next value

        bool add (const juce::var& value)
        {
            if (open.empty())
            {
                root = value;
                return true;
            }
            if (auto* array = open.back().getArray())
                array->add (value);
            else
                open.back().getDynamicObject()->setProperty (names.back(), value);
            return true;
        }
        bool openContainer (const juce::var& container)
        {
            if (! enter() || ! add (container))
                return false;
            open.push_back (container);
            names.emplace_back();
            return true;
        }
        bool closeContainer()
        {
            open.pop_back();
            names.pop_back();
            return leave();
        }

        bool start_object (std::size_t) override { return openContainer (new juce::DynamicObject()); }
        bool start_array (std::size_t) override { return openContainer (juce::Array<juce::var>()); }
        bool end_object() override { return closeContainer(); }
        bool end_array() override { return closeContainer(); }

        bool null() override { return add ({}); }
        bool boolean (bool b) override { return add (b); }
        bool number_integer (number_integer_t n) override
        {
            return n > -(number_integer_t { 1 } << 31) ? add ((int) n) : add ((juce::int64) n);
        }
        bool number_unsigned (number_unsigned_t n) override
        {
            if (n < (number_unsigned_t { 1 } << 31))
                return add ((int) n);
            if (n <= (number_unsigned_t) std::numeric_limits<juce::int64>::max())
                return add ((juce::int64) n);
            return add ((double) n);
        }
        bool number_float (number_float_t n, const string_t&) override { return add (n); }
        bool string (string_t& s) override { return hasNoNul (s) && add (juce::String::fromUTF8 (s.data(), (int) s.size())); }
        // JUCE's parser refuses an object member without a name.
        bool key (string_t& s) override
        {
            if (s.empty() || ! hasNoNul (s))
                return false;
            names.back() = juce::Identifier (juce::String::fromUTF8 (s.data(), (int) s.size()));
            return true;
        }

        /** JUCE's parser refuses a string holding "\u0000"; what else the parser hands on
            it has checked to be UTF-8. */
        static bool hasNoNul (const string_t& s) { return s.find ('\0') == string_t::npos; }
    };

    /** Runs nlohmann's parser over text that is valid UTF-8; false when it stops. */
    bool runParser (const juce::String& text, nlohmann::json::json_sax_t& handler)
    {
        const auto* utf8 = text.toRawUTF8();
        const auto size = text.getNumBytesAsUTF8();
        if (size == 0 || ! XmlReading::isValidUtf8 (utf8, size))
            return false;
        return nlohmann::json::sax_parse (utf8, utf8 + size, &handler, nlohmann::json::input_format_t::json, true, false);
    }
}

int nestingDepth (const juce::String& text, int limit)
{
    DepthCounter counter (limit);
    return runParser (text, counter) ? counter.deepest : -1;
}

juce::var parse (const juce::String& text)
{
    VarBuilder builder (maxDepth);
    // Like JUCE's parser, only an object or an array makes a document.
    if (! runParser (text, builder) || ! (builder.root.isObject() || builder.root.isArray()))
        return {};
    return builder.root;
}
}
