// run() allocates nothing for any block up to the maximum the host announced, however the
// block length changes from one call to the next. Counted on the host's audio thread (this
// one) by the test runner's allocation hook; the lilv host allocates nothing in its run.
#include "Lv2Checks.h"
#include "../../AllocationCounter.h"

#include <gtest/gtest.h>

#include <random>

using namespace lv2check;

namespace
{
    struct BlockPattern
    {
        const char* name;
        std::vector<uint32_t> (*lengths)();
        bool askForValues;   // a patch:Get before every block: the values are written in run()
    };

    std::vector<uint32_t> randomLengths()
    {
        std::mt19937 random (7);
        std::vector<uint32_t> lengths;
        for (int i = 0; i < 300; ++i)
            lengths.push_back (1 + random() % maxBlock);
        return lengths;
    }

    std::vector<uint32_t> powersOfTwoInTurn()
    {
        std::vector<uint32_t> lengths;
        for (int i = 0; i < 100; ++i)
            lengths.push_back (64u << (i % 4));
        return lengths;
    }

    std::vector<uint32_t> growingOneByOne()
    {
        std::vector<uint32_t> lengths;
        for (uint32_t n = 1; n <= maxBlock; ++n)
            lengths.push_back (n);
        return lengths;
    }

    std::vector<uint32_t> oneThenTheMaximum()
    {
        std::vector<uint32_t> lengths;
        for (int i = 0; i < 50; ++i)
            lengths.insert (lengths.end(), { 1u, maxBlock });
        return lengths;
    }

    const BlockPattern patterns[] = {
        { "Random", randomLengths, false },
        { "PowersOfTwoInTurn", powersOfTwoInTurn, false },
        { "GrowingOneByOne", growingOneByOne, false },
        { "OneThenTheMaximum", oneThenTheMaximum, false },
        { "RandomWithAPatchGetEachBlock", randomLengths, true },
    };

    void PrintTo (const BlockPattern& p, std::ostream* os) { *os << p.name; }

    class Lv2RunAllocation : public ::testing::TestWithParam<BlockPattern>
    {
    };
}

TEST_P (Lv2RunAllocation, NoBlockUpToTheMaximumAllocates)
{
    auto instance = makeInstance();
    ASSERT_NE (instance, nullptr);
    instance->run (maxBlock); // the values of a new instance go out with the first block

    std::vector<std::string> allocating;
    int sent = 0;
    for (auto length : GetParam().lengths())
    {
        for (int ch = 0; ch < instance->getNumAudioInputs(); ++ch)
            for (uint32_t i = 0; i < length; ++i)
                instance->audioInput (ch)[i] = 0.5f * std::sin (0.01f * (float) i);
        if (GetParam().askForValues)
            sendGet (*instance);

        const AllocationCounter allocations;
        instance->run (length);
        if (allocations.count() != 0)
            allocating.push_back (std::to_string (length) + " (" + std::to_string (allocations.count()) + ")");
        sent += valuesSent (*instance).count;
    }
    EXPECT_TRUE (allocating.empty()) << allocating.size() << " blocks allocated; lengths (allocations): "
                                     << ::testing::PrintToString (allocating);
    if (GetParam().askForValues)
    {
        EXPECT_GT (sent, 0) << "the messages were written in those blocks";
    }
}

INSTANTIATE_TEST_SUITE_P (Patterns, Lv2RunAllocation, ::testing::ValuesIn (patterns),
                          [] (const auto& info) { return std::string (info.param.name); });
