// The factory presets do what their names promise, measured on the sound they make of a
// mix with loud transients over a steady body.
#include "PluginFixture.h"

#include "model/PresetListBase.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

namespace
{
    constexpr double sampleRate = 48000.0;

    double decibels (double gain) { return 20.0 * std::log10 (juce::jmax (gain, 1.0e-12)); }

    double peak (const juce::AudioBuffer<float>& b, int from = 0)
    {
        float p = 0.0f;
        for (int ch = 0; ch < b.getNumChannels(); ++ch)
            p = juce::jmax (p, b.findMinMax (ch, from, b.getNumSamples() - from).getEnd(),
                            -b.findMinMax (ch, from, b.getNumSamples() - from).getStart());
        return p;
    }

    double rms (const juce::AudioBuffer<float>& b, int from = 0)
    {
        double sum = 0.0;
        for (int ch = 0; ch < b.getNumChannels(); ++ch)
            for (int i = from; i < b.getNumSamples(); ++i)
                sum += (double) b.getSample (ch, i) * b.getSample (ch, i);
        return std::sqrt (sum / (b.getNumChannels() * (b.getNumSamples() - from)));
    }

    /** Two seconds of a drum-bus-like mix, peaking at 0 dBFS: a steady 110 Hz body at
        -18 dBFS and, eight times a second, a hit (a decaying 180 Hz thump with a click of
        noise) that reaches full scale. */
    juce::AudioBuffer<float> drumMix()
    {
        juce::AudioBuffer<float> b (2, (int) sampleRate * 2);
        juce::Random random (42);
        const int period = (int) sampleRate / 8;
        for (int i = 0; i < b.getNumSamples(); ++i)
        {
            const double t = i / sampleRate, hitTime = (i % period) / sampleRate;
            const double body = 0.125 * std::sin (2.0 * juce::MathConstants<double>::pi * 110.0 * t);
            const double thump = std::exp (-hitTime * 30.0) * std::sin (2.0 * juce::MathConstants<double>::pi * 180.0 * hitTime);
            const double click = std::exp (-hitTime * 400.0) * (2.0 * random.nextDouble() - 1.0);
            const auto x = (float) (body + 0.8 * thump + 0.3 * click);
            b.setSample (0, i, x);
            b.setSample (1, i, x);
        }
        b.applyGain (1.0f / (float) peak (b));
        return b;
    }

    /** A preset's sound: the mix in and what the plug-in made of it out, aligned by the
        plug-in's latency. */
    struct Sound
    {
        juce::AudioBuffer<float> in, out;
        int settled = 0; // samples left out of measurements: the first hit, while levels settle

        double gainDb() const { return decibels (rms (out, settled) / rms (in, settled)); }
        double peakDb() const { return decibels (peak (out, settled)); }
        double crestDb() const { return decibels (peak (out, settled) / rms (out, settled)); }
        double inputCrestDb() const { return decibels (peak (in, settled) / rms (in, settled)); }
        /** How far the output is from a plain gain of the input: the level of what the
            best-fitting gain leaves over, relative to the output. */
        double colourDb() const
        {
            double dot = 0.0, energy = 0.0;
            for (int ch = 0; ch < 2; ++ch)
                for (int i = settled; i < in.getNumSamples(); ++i)
                {
                    dot += (double) in.getSample (ch, i) * out.getSample (ch, i);
                    energy += (double) in.getSample (ch, i) * in.getSample (ch, i);
                }
            const double gain = dot / energy;
            double rest = 0.0, total = 0.0;
            for (int ch = 0; ch < 2; ++ch)
                for (int i = settled; i < in.getNumSamples(); ++i)
                {
                    const double r = out.getSample (ch, i) - gain * in.getSample (ch, i);
                    rest += r * r;
                    total += (double) out.getSample (ch, i) * out.getSample (ch, i);
                }
            return 10.0 * std::log10 (juce::jmax (rest, 1.0e-30) / total);
        }
    };

    Sound soundOf (const juce::String& presetName, double inputGainDb = 0.0)
    {
        TemporaryDataFolders folders;
        ScopedShippedDataFolder shipped { juce::File (ETORK_SHIPPED_DATA_DIR) };
        PluginInstance plugin (false);
        auto& presets = *plugin.product().getPresetList();
        const auto file = presets.getFactoryFolder().getChildFile (presetName + ".xml");
        EXPECT_NE (presets.applyPreset (presets.createPresetFromFile (file), nullptr, XmlAble::preset), nullptr)
            << presetName;

        plugin.prepare (sampleRate, 512);
        Sound s;
        s.in = drumMix();
        s.in.applyGain (juce::Decibels::decibelsToGain ((float) inputGainDb));
        const int latency = plugin.processor->getLatencySamples();
        juce::AudioBuffer<float> padded (2, s.in.getNumSamples() + latency);
        padded.clear();
        for (int ch = 0; ch < 2; ++ch)
            padded.copyFrom (ch, 0, s.in, ch, 0, s.in.getNumSamples());
        const auto played = plugin.run (padded, { 512 });
        s.out.setSize (2, s.in.getNumSamples());
        for (int ch = 0; ch < 2; ++ch)
            s.out.copyFrom (ch, 0, played, ch, latency, s.in.getNumSamples());
        s.settled = (int) sampleRate / 8;
        return s;
    }

    struct PresetPromise
    {
        const char* preset;
        std::function<void (const Sound&)> check;
    };

    void PrintTo (const PresetPromise& c, std::ostream* os) { *os << c.preset; }

    class FactoryPresetSound : public ::testing::TestWithParam<PresetPromise> {};

    TEST_P (FactoryPresetSound, keepsWhatItsNamePromises)
    {
        const auto s = soundOf (GetParam().preset);
        // No factory preset drives a full-scale input over full scale.
        EXPECT_LE (s.peakDb(), 0.0);
        GetParam().check (s);
    }

    const PresetPromise promises[] = {
        { "init", [] (const Sound& s)
          {
              // The defaults: all but transparent below full scale.
              EXPECT_NEAR (s.gainDb(), 0.0, 0.5);
              EXPECT_LT (s.colourDb(), -35.0);
          } },
        { "gentle glue", [] (const Sound& s)
          {
              // Takes a little off the hits, leaving the sound clean.
              EXPECT_GT (s.inputCrestDb() - s.crestDb(), 1.5);
              EXPECT_LT (s.inputCrestDb() - s.crestDb(), 4.5);
              EXPECT_LT (s.colourDb(), -20.0);
          } },
        { "drum bus", [] (const Sound& s)
          {
              // Flattens the hits hard and brings the bus up.
              EXPECT_GT (s.inputCrestDb() - s.crestDb(), 4.0);
              EXPECT_GT (s.gainDb(), 2.5);
          } },
        { "loud master", [] (const Sound& s)
          {
              // Limits: louder, with every peak at the ceiling of -0.3 dB however hot the input.
              EXPECT_GT (s.gainDb(), 2.0);
              EXPECT_LE (s.peakDb(), -0.3 + 0.01);
              const auto hotter = soundOf ("loud master", 6.0);
              EXPECT_LE (hotter.peakDb(), -0.3 + 0.01);
              EXPECT_GT (hotter.peakDb(), -1.0);
          } },
        { "soft saturation", [] (const Sound& s)
          {
              // Audibly coloured, and louder.
              EXPECT_GT (s.colourDb(), -22.0);
              EXPECT_GT (s.gainDb(), 2.0);
          } },
        { "parallel grit", [] (const Sound& s)
          {
              // The clipped signal under the dry one: a denser, coloured, louder mix.
              EXPECT_GT (s.colourDb(), -20.0);
              EXPECT_GT (s.inputCrestDb() - s.crestDb(), 2.5);
              EXPECT_GT (s.gainDb(), 2.0);
          } },
    };

    INSTANTIATE_TEST_SUITE_P (Shipped, FactoryPresetSound, ::testing::ValuesIn (promises),
                              [] (const auto& info) { return juce::String (info.param.preset).removeCharacters (" ").toStdString(); });
}
