/*
 * Edits e-tork's saved LV2 state. The entry under stateKey holds base64 text of JUCE's
 * binary-wrapped XML: withEtorkSettings decodes it, changes it through apply once per setting, and
 * encodes the result into a copy of the state. Every setting must find its element and accept its
 * value, or nothing is returned, and the state passed in is left as it was.
 */
#include "EtorkState.h"

#include <juce_audio_processors/juce_audio_processors.h>

namespace peer
{
namespace
{
    constexpr const char* stateKey = "urn:keltravo:e-tork:StateString";

    // Walks depth-first, each parent before its children. The null check keeps the first match in
    // document order, though the walk still visits every element.
    juce::XmlElement* findParameter (juce::XmlElement& root, const juce::String& name)
    {
        juce::XmlElement* found = nullptr;
        std::function<void (juce::XmlElement&)> visit = [&] (juce::XmlElement& e)
        {
            if (found == nullptr && e.hasTagName ("parameter") && e.getStringAttribute ("name") == name)
                found = &e;
            for (auto* child : e.getChildIterator())
                visit (*child);
        };
        visit (root);
        return found;
    }

    /** The real-time oversampling setting: the first element that holds a ratio and a mode. */
    juce::XmlElement* findRealtimeOversampler (juce::XmlElement& root)
    {
        juce::XmlElement* found = nullptr;
        std::function<void (juce::XmlElement&)> visit = [&] (juce::XmlElement& e)
        {
            if (found == nullptr && e.hasAttribute ("ratio") && e.hasAttribute ("mode"))
                found = &e;
            for (auto* child : e.getChildIterator())
                visit (*child);
        };
        visit (root);
        return found;
    }

    // Writes one setting into the XML. It returns false for an unknown name, a value outside its
    // list, or a missing element. The oversampler is looked up for every name except type and
    // threshold, so an unknown name also fails when there is no oversampler.
    bool apply (juce::XmlElement& root, const std::string& name, const std::string& value)
    {
        const juce::String v (value);
        if (name == "type")
        {
            const juce::StringArray curves { "classic", "noisy", "clean", "cleanII", "glassy" };
            auto* p = findParameter (root, "type");
            if (p == nullptr || ! curves.contains (v))
                return false;
            // The curve is stored as its index in the list, so "clean" becomes 2.
            p->setAttribute ("value", curves.indexOf (v));
            return true;
        }
        if (name == "threshold")
        {
            auto* p = findParameter (root, "threshold");
            if (p == nullptr)
                return false;
            p->setAttribute ("value", v.getDoubleValue());
            return true;
        }
        auto* oversampler = findRealtimeOversampler (root);
        if (oversampler == nullptr)
            return false;
        if (name == "ratio")
        {
            const juce::StringArray ratios { "x1", "x2", "x4", "x8", "x16", "x32", "x64" };
            if (! ratios.contains (v))
                return false;
            // The stored ratio is the exponent of the factor: "x8" is index 3, and 2^3 = 8.
            oversampler->setAttribute ("ratio", ratios.indexOf (v));
            return true;
        }
        if (name == "filter")
        {
            if (v != "polyphase" && v != "linearphase")
                return false;
            oversampler->setAttribute ("mode", v == "polyphase" ? 0 : 1);
            return true;
        }
        return false;
    }
}

bool isEtorkSetting (const std::string& name)
{
    return name == "type" || name == "threshold" || name == "ratio" || name == "filter";
}

std::optional<lv2host::State> withEtorkSettings (
    const lv2host::State& state, const std::vector<std::pair<std::string, std::string>>& settings)
{
    const auto found = state.find (stateKey);
    if (found == state.end() || found->second.bytes.empty())
        return std::nullopt;

    const auto& bytes = found->second.bytes;
    juce::MemoryBlock chunk;
    // The stored bytes end with a terminating NUL (written that way below), which is left out of
    // the base64 text. An empty entry was rejected above, so size - 1 is never negative.
    if (! chunk.fromBase64Encoding (juce::String::fromUTF8 ((const char*) bytes.data(), (int) bytes.size() - 1)))
        return std::nullopt;
    auto xml = juce::AudioProcessor::getXmlFromBinary (chunk.getData(), (int) chunk.getSize());
    if (xml == nullptr)
        return std::nullopt;

    for (const auto& [name, value] : settings)
        if (! apply (*xml, name, value))
            return std::nullopt;

    juce::MemoryBlock written;
    juce::AudioProcessor::copyXmlToBinary (*xml, written);
    const auto text = written.toBase64Encoding();
    lv2host::State changed = state;
    auto& stored = changed[stateKey].bytes;
    // Keeps the NUL after the text, as the decoding above expects.
    stored.assign (text.toRawUTF8(), text.toRawUTF8() + text.getNumBytesAsUTF8() + 1);
    return changed;
}

} // namespace peer
