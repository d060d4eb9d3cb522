#pragma once

#include "model/HistorySource.h"
#include "model/Parameter.h"
#include "model/VEXOHistory.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <set>
#include <string>
#include <vector>

namespace paramtest
{
    /** Counts change messages; call settle() on the broadcaster first to deliver them. */
    struct ChangeCounter : juce::ChangeListener
    {
        explicit ChangeCounter (juce::ChangeBroadcaster& b) : broadcaster (b) { b.addChangeListener (this); }
        ~ChangeCounter() override { broadcaster.removeChangeListener (this); }
        void changeListenerCallback (juce::ChangeBroadcaster*) override { ++count; }

        /** Delivers a pending message now; returns whether one arrived. */
        bool settle()
        {
            const int before = count;
            broadcaster.dispatchPendingMessages();
            return count > before;
        }

        juce::ChangeBroadcaster& broadcaster;
        int count = 0;
    };

    /** Records every call with the value the parameter held at that moment. */
    struct Call
    {
        std::string who;
        double value;
        VEXOHistory* history;
    };

    struct RecordingListener : ParameterListener
    {
        RecordingListener (std::string n, std::vector<Call>& sink) : name (std::move (n)), calls (sink) {}
        void parameterChanged (Parameter* p, VEXOHistory* h) override { calls.push_back ({ name, p->getValue(), h }); }

        std::string name;
        std::vector<Call>& calls;
    };

    /** A component that hands out an undo history to the components inside it, like the
        editor window does. */
    struct HistoryHost : juce::Component, HistorySource
    {
        VEXOHistory* getHistory() override { return &history; }
        VEXOHistory history;
    };

    /** What a host hears of parameters: "begin <name>", "value <name>" and "end <name>" in
        the order they come, and how many values came while their parameter was not held. */
    struct GestureLog : ParameterGestureListener, ParameterListener
    {
        GestureLog() = default;
        explicit GestureLog (std::initializer_list<Parameter*> parameters)
        {
            for (auto* p : parameters)
                watch (*p);
        }
        ~GestureLog() override
        {
            for (auto& p : watched)
                if (p != nullptr)
                    p->removeGestureListener (this);
        }

        void watch (Parameter& p)
        {
            p.addGestureListener (this);
            p.addParameterListener (this);
            watched.add (&p);
        }

        void parameterGestureBegan (Parameter& p) override { add ("begin", p); held.insert (&p); }
        void parameterGestureEnded (Parameter& p) override { add ("end", p); held.erase (&p); }
        void parameterChanged (Parameter* p, VEXOHistory*) override
        {
            add ("value", *p);
            if (held.count (p) == 0)
                ++unheldValues;
        }

        int count (const std::string& kind) const
        {
            int n = 0;
            for (auto& e : events)
                n += e.rfind (kind + " ", 0) == 0 ? 1 : 0;
            return n;
        }

        std::vector<std::string> events;
        std::set<Parameter*> held;
        int unheldValues = 0;

    private:
        void add (const char* kind, Parameter& p) { events.push_back (std::string (kind) + " " + p.getName().toStdString()); }
        juce::Array<juce::WeakReference<Parameter>> watched;
    };

    /** Names for parameterised tests: letters and digits only. */
    inline std::string testName (std::string text)
    {
        std::string out;
        for (char c : text)
            out += (std::isalnum ((unsigned char) c) ? c : '_');
        return out;
    }
}
