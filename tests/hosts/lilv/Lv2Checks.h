#pragma once

// What the checks through the lilv host (tools/lv2host) share: the plug-in under test, its
// world, and the patch messages with which LV2 hosts read and write its parameters.
#include "Lv2Host.h"

#include <map>
#include <string>
#include <vector>

namespace lv2check
{
    /** The plug-in under test, from the host checks' configuration (--config=FILE). */
    struct Config
    {
        std::string uri;
        std::string prefix;                   // install prefix: the bundle is in lib/lv2
        std::string home;
        std::vector<std::string> parameters;  // the parameters' names, in host order
        std::string program;                  // this program, to run it again as a child
        std::string file;                     // the configuration file

        static Config& get();
    };

    /** The lilv world with the installed bundles, read once per process. */
    lv2host::World& world();

    /** The plug-in under test; fails the calling test when it is missing. */
    const LilvPlugin* plugin();

    constexpr double sampleRate = 48000.0;
    constexpr uint32_t maxBlock = 512;

    /** A new instance, activated. */
    std::unique_ptr<lv2host::Instance> makeInstance();

    /** The patch:Set messages in the plug-in's output after a run: each property's name
        (the last part of its URI) with its value; `count` is the number of messages. */
    struct Values
    {
        std::map<std::string, float> byName;
        int count = 0;
    };
    Values valuesSent (lv2host::Instance& instance);

    /** Puts a patch:Set of the named parameter (plain value) or a patch:Get into the
        instance's input for the next run. */
    void sendSet (lv2host::Instance& instance, const std::string& name, float value);
    void sendGet (lv2host::Instance& instance);

    /** The defaults the plug-in's description gives its parameters, by name. */
    std::map<std::string, float> describedDefaults();

    /** The key under which JUCE's client keeps the state text. */
    std::string stateKey();

    /** The plug-in's own state (XML) inside a state the instance saved: JUCE's client keeps
        it as "<byte count>.<base64>" of JUCE's binary XML; empty when it is not there. */
    std::string stateXml (const lv2host::State& state);

    /** The saved state with the plug-in's XML replaced, written as JUCE's client writes it. */
    lv2host::State withStateXml (const lv2host::State& state, const std::string& xml);
}
