#pragma once

#include "frame/Product.h"
#include "frame/VEXOFrame.h"
#include "model/VEXOHistory.h"

#include <functional>

/** The smallest concrete product: it saves one attribute of its own ("testvalue") and
    counts the frame's calls into it. Constructing it attaches it to the frame, which owns
    it from then on. */
class TestProduct : public Product
{
public:
    XMLABLE_CLASS ("TestProduct")

    TestProduct (VEXOFrame& frame, const juce::String& name = "e-tork")
        : Product (frame, name)
    {
    }

    ~TestProduct() override
    {
        if (onDestroy)
            onDestroy();
    }

    void prepareToPlay (double rate, int block) override
    {
        preparedRate = rate;
        preparedBlock = block;
    }
    void releaseResources() override { ++releases; }
    void reset() override { ++resets; }

    void writeXml (juce::XmlElement& element, int) override
    {
        element.setAttribute ("testvalue", testValue);
    }

    void readXml (const juce::XmlElement& element, int mode, VEXOHistory*) override
    {
        readModes.add (mode);
        testValue = element.getIntAttribute ("testvalue", testValue);
    }

    int testValue = 0;
    juce::Array<int> readModes;
    double preparedRate = 0.0;
    int preparedBlock = 0;
    int releases = 0, resets = 0;
    std::function<void()> onDestroy;
};
