// The modulation side of parameters.
#include "ParameterTestSupport.h"

#include "model/DBParameter.h"
#include "model/SimpleParameter.h"

#include <gtest/gtest.h>

namespace
{
    TEST (ModulationTarget, neutralValuesFollowTheKind)
    {
        SimpleParameter knee ("knee", 0.0, 1.0, 0.5);
        DBParameter gain ("gain", -24.0, 24.0, 0.0);
        // SimpleParameter is an additive target with a neutral value of 0, while DBParameter's
        // neutral value is 1.
        EXPECT_TRUE (knee.isTarget());
        EXPECT_TRUE (knee.isAdditive());
        EXPECT_EQ (knee.getNeutralValue(), 0.0f);
        EXPECT_EQ (gain.getNeutralValue(), 1.0f);
        EXPECT_EQ (knee.getBaseValue(), 0.5f);
    }

    TEST (ModulationTarget, bufferGrowsOnlyForLongerBlocks)
    {
        DBParameter gain ("gain", -24.0, 24.0, 0.0);
        // Before any resize the buffer has no capacity, and its last index is -1, one less than
        // its length of 0.
        EXPECT_EQ (gain.getBufferCapacity(), 0);
        EXPECT_EQ (gain.getBufferLastIndex(), -1.0f);

        gain.resizeBuffer (512);
        // Shrinking keeps the capacity of 512 and only shortens the length; the last index is the
        // length minus one, 255.
        gain.resizeBuffer (256);
        EXPECT_EQ (gain.getBufferCapacity(), 512);
        EXPECT_EQ (gain.getBufferLength(), 256);
        EXPECT_EQ (gain.getBufferLastIndex(), 255.0f);

        gain.resizeBuffer (1024);
        EXPECT_EQ (gain.getBufferCapacity(), 1024);
        // Filling with the neutral value sets every sample within the length to 1.
        gain.fillBuffer (gain.getNeutralValue());
        for (int i = 0; i < gain.getBufferLength(); ++i)
            ASSERT_EQ (gain.getBuffer()[i], 1.0);
    }

    TEST (ModulationTarget, withoutAHolderNothingConnects)
    {
        SimpleParameter knee ("knee", 0.0, 1.0, 0.5);
        ModulationSource source;
        // Without a holder, an empty set of sources is accepted only when the second argument is
        // true; any real source is refused, and addModulations makes nothing.
        EXPECT_TRUE (knee.canConnectAll ({}, true));
        EXPECT_FALSE (knee.canConnectAll ({}, false));
        EXPECT_FALSE (knee.canConnectAll ({ &source }, false));
        EXPECT_TRUE (knee.addModulations ({ &source }, false, nullptr).isEmpty());
        EXPECT_TRUE (knee.getConnections().isEmpty());

        juce::PopupMenu menu;
        knee.addModulationMenu (menu, 0);
        // Without a holder the modulation menu also gets no entries.
        EXPECT_EQ (menu.getNumItems(), 0);
    }

    /** A holder that accepts every pair, to show that the shells hold together. */
    struct AcceptingHolder : ModulationConnectionSource
    {
        juce::Array<ModulationConnection*> getAllModulationConnections() override { return {}; }
        // Accepts every source and target pair and lists no connections of its own.
        bool acceptsConnection (ModulationSource*, ModulationTarget*) override { return true; }
    };

    TEST (ModulationTarget, aHolderPassedOnWithSetFromLetsSourcesConnect)
    {
        SimpleParameter knee ("knee", 0.0, 1.0, 0.5);
        ModulationSource source;
        auto holder = std::make_unique<AcceptingHolder>();

        struct Offer : ModulationInfo {} offer;
        offer.setHolder (holder.get());
        // setFrom takes the holder from the offered ModulationInfo.
        knee.setFrom (offer);
        EXPECT_EQ (knee.getHolder(), holder.get());

        auto made = knee.addModulations ({ &source }, false, nullptr);
        ASSERT_EQ (made.size(), 1);
        EXPECT_EQ (knee.getConnections().size(), 1);

        juce::XmlElement parent ("p");
        knee.writeToXml (parent, 0, {});
        // writeToXml adds a "parameter" element whose "modulations" child holds one element for
        // the single connection.
        EXPECT_EQ (parent.getChildByName ("parameter")->getChildByName ("modulations")->getNumChildElements(), 1);

        // Reading drops the connections; they would be rebuilt from the pending copy.
        knee.readFromXml (parent, 0, nullptr, {});
        EXPECT_TRUE (knee.getConnections().isEmpty());

        holder.reset();   // a holder gone first reads as none
        EXPECT_EQ (knee.getHolder(), nullptr);
    }
}
