#include "frame/PluginFixture.h"

#include <gtest/gtest.h>

TEST (PluginEntry, HostSeesTheClippersParametersInHostOrder)
{
    PluginInstance plugin;
    juce::StringArray names;
    for (auto* p : plugin.processor->getParameters())
        names.add (p->getName (100));

    EXPECT_EQ (names.joinIntoString (","), "type,ceiling,monitor,bypass,autoGain,makeup,knee,threshold");
    EXPECT_EQ (plugin.processor->getName(), "e-tork");
}

TEST (PluginEntry, HostParameterTextsAreTheParametersOwn)
{
    PluginInstance plugin;
    const auto element = plugin.element().getParameters();
    const auto host = plugin.processor->getParameters();
    ASSERT_EQ (host.size(), 8);

    // Host index i is the element's writable parameter counted from the end.
    int k = 0;
    for (int i = element.size(); --i >= 0;)
    {
        if (element[i]->isReadOnly())
            continue;
        auto* p = host[k++];
        EXPECT_EQ (p->getName (100), element[i]->getDisplayName());
        EXPECT_EQ (p->getCurrentValueAsText(), element[i]->getTextForValue());
        EXPECT_FLOAT_EQ (p->getValue(), (float) element[i]->getNormalisedValue());
    }

    auto* type = host[0];
    type->setValueNotifyingHost (type->getValueForText ("glassy"));
    EXPECT_EQ (type->getCurrentValueAsText(), "glassy");
}

TEST (PluginEntry, DescriptionPassesLeaveNothingBehind)
{
    for (int pass = 0; pass < 3; ++pass)
    {
        // As a host describes a plug-in: create, read buses and parameters, delete.
        std::unique_ptr<juce::AudioProcessor> probe (createPluginFilter());
        ASSERT_NE (probe, nullptr);
        EXPECT_EQ (probe->getBusCount (true), 1);
        EXPECT_EQ (probe->getChannelCountOfBus (true, 0), 2);
        EXPECT_EQ (probe->getParameters().size(), 8);
    }

    PluginInstance plugin;
    plugin.prepare();
    auto io = testSignal (512);
    juce::MidiBuffer midi;
    plugin.processor->processBlock (io, midi);
    EXPECT_GT (io.getMagnitude (0, 512), 0.0f);
}

TEST (PluginEntry, TwoInstancesAreIndependent)
{
    PluginInstance a, b;
    EXPECT_NE (&a.frame(), &b.frame());
    EXPECT_NE (&a.product(), &b.product());
    EXPECT_NE (&a.element(), &b.element());
    EXPECT_NE (a.frame().getHistory(), b.frame().getHistory());

    a.setHostParameter ("threshold", 0.25f);
    EXPECT_FLOAT_EQ (a.processor->getParameters()[7]->getValue(), 0.25f);
    EXPECT_NE (b.processor->getParameters()[7]->getValue(), 0.25f);

    a.frame().setBypassed (true);
    EXPECT_FALSE (b.frame().isBypassed());
}
