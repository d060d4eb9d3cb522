#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <string>
#include <vector>

/** What a host hears of a processor's parameters through JUCE's listener, in order:
    "begin i" and "end i" for a change gesture of parameter i, "value i" for a new value. */
struct HostEar : juce::AudioProcessorListener
{
    void audioProcessorParameterChanged (juce::AudioProcessor*, int i, float) override { add ("value", i); }
    void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override {}
    void audioProcessorParameterChangeGestureBegin (juce::AudioProcessor*, int i) override { add ("begin", i); }
    void audioProcessorParameterChangeGestureEnd (juce::AudioProcessor*, int i) override { add ("end", i); }

    int count (const std::string& event) const
    {
        int n = 0;
        for (auto& e : heard)
            n += e == event ? 1 : 0;
        return n;
    }

    /** Whether every value of a parameter came between a begin and an end of it, and every
        begin has its end. */
    bool valuesOnlyWhileHeld() const
    {
        std::vector<int> depth (256, 0);
        for (auto& e : heard)
        {
            const auto space = e.find (' ');
            const auto kind = e.substr (0, space);
            auto& d = depth[(size_t) std::stoi (e.substr (space + 1)) % depth.size()];
            if (kind == "begin")
                ++d;
            else if (kind == "end" && --d < 0)
                return false;
            else if (kind == "value" && d == 0)
                return false;
        }
        for (auto d : depth)
            if (d != 0)
                return false;
        return true;
    }

    std::vector<std::string> heard;

private:
    void add (const char* kind, int index) { heard.push_back (std::string (kind) + " " + std::to_string (index)); }
};
