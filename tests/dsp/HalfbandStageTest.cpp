/*
 * Tests halfbandUp and halfbandDown, which double or halve the rate of a stream of Vec2d pairs
 * through a HalfbandStage that carries filter state between calls. Each lane is compared against a
 * reference filter run on that lane alone. The interpolating filter's frequency response is then
 * measured once per suite, from a long impulse response, for pass band, crossover, stop band and
 * decay.
 */
#include "dsp/HalfbandStage.h"

#include "OversamplingReference.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <vector>

namespace
{
    using reference::noise;

    // Builds pairs from lane0's length, so lane1 must be at least as long.
    std::vector<Vec2d> pair (const std::vector<double>& lane0, const std::vector<double>& lane1)
    {
        std::vector<Vec2d> v;
        for (size_t i = 0; i < lane0.size(); ++i)
            v.emplace_back (lane0[i], lane1[i]);
        return v;
    }

    TEST (HalfbandStage, UpStepMatchesTheReferenceInEachLane)
    {
        const auto left = noise (300, 1), right = noise (300, 2);
        // Right goes to lane 0 and left to lane 1, so a swap between lanes would fail against the
        // per-lane references.
        const auto in = pair (right, left);
        std::vector<Vec2d> out (600);
        HalfbandStage stage;
        // The count is of input samples: 100 inputs give 200 outputs, so the second call writes
        // from out + 200, and 300 inputs fill all 600 outputs.
        halfbandUp (in.data(), 100, out.data(), stage); // in two calls: the state carries over
        halfbandUp (in.data() + 100, 200, out.data() + 200, stage);

        const auto expect0 = reference::Halfband().up (right);
        const auto expect1 = reference::Halfband().up (left);
        for (size_t i = 0; i < out.size(); ++i)
        {
            ASSERT_NEAR (out[i].get0(), expect0[i], 1e-13) << i;
            ASSERT_NEAR (out[i].get1(), expect1[i], 1e-13) << i;
        }
    }

    TEST (HalfbandStage, DownStepMatchesTheReferenceAndWorksInPlace)
    {
        const auto left = noise (600, 3), right = noise (600, 4);
        auto buffer = pair (right, left);
        HalfbandStage stage;
        // 600 input pairs give 300 outputs, written into the front of the same buffer.
        halfbandDown (buffer.data(), 300, buffer.data(), stage);

        const auto expect0 = reference::Halfband().down (right);
        const auto expect1 = reference::Halfband().down (left);
        for (size_t o = 0; o < 300; ++o)
        {
            ASSERT_NEAR (buffer[o].get0(), expect0[o], 1e-13) << o;
            ASSERT_NEAR (buffer[o].get1(), expect1[o], 1e-13) << o;
        }
    }

    TEST (HalfbandStage, ResetRestartsFromSilence)
    {
        HalfbandStage stage;
        std::vector<Vec2d> in (50, Vec2d::broadcast (1.0)), out (100);
        halfbandUp (in.data(), 50, out.data(), stage);
        // Reset comes after a run of ones; any state left over would leak that tail into the zero
        // run's outputs.
        stage.reset();
        std::vector<Vec2d> zeros (50, Vec2d::zero());
        halfbandUp (zeros.data(), 50, out.data(), stage);
        // Only lane 0 is checked, as both lanes received identical input.
        for (const auto& v : out)
            ASSERT_EQ (v.get0(), 0.0);
    }

    // The frequency response of the interpolating filter A(z^2) + z^-1 B(z^2), from the
    // impulse response of one up step (halved: the step's gain of 2 makes up for the
    // zero stuffing). Frequencies are in units of the higher rate.
    class HalfbandResponse : public ::testing::Test
    {
    protected:
        static void SetUpTestSuite()
        {
            // 4096 inputs give an 8192-sample impulse response, long enough for the decay check
            // below.
            std::vector<Vec2d> in (4096, Vec2d::zero()), out (8192);
            in[0] = Vec2d::broadcast (1.0);
            HalfbandStage stage;
            halfbandUp (in.data(), (int) in.size(), out.data(), stage);
            impulse.clear();
            for (const auto& v : out)
                impulse.push_back (0.5 * v.get0());
        }

        static double gainDb (double f)
        {
            std::complex<double> sum;
            // Evaluates the sum of h[j]·e^(−i2πfj) directly, with f in cycles per sample at the
            // higher rate.
            const double w = -2.0 * 3.141592653589793 * f;
            for (size_t j = 0; j < impulse.size(); ++j)
                sum += impulse[j] * std::polar (1.0, w * (double) j);
            return 20.0 * std::log10 (std::abs (sum));
        }

        static inline std::vector<double> impulse;
    };

    TEST_F (HalfbandResponse, ImpulseResponseHasDecayed)
    {
        double tail = 0.0;
        // Looks at the last 100 of the 8192 samples.
        for (size_t j = impulse.size() - 100; j < impulse.size(); ++j)
            tail = std::max (tail, std::abs (impulse[j]));
        EXPECT_LT (tail, 1e-15);
    }

    TEST_F (HalfbandResponse, PassBandIsFlatTo0245)
    {
        for (double f = 0.0; f <= 0.245; f += 0.0025)
            ASSERT_NEAR (gainDb (f), 0.0, 1e-8) << "at " << f;
        // The floating-point step can stop just short of 0.245, so the band edge is checked on its
        // own.
        EXPECT_NEAR (gainDb (0.245), 0.0, 1e-8);
    }

    TEST_F (HalfbandResponse, HalfPowerAtAQuarterOfTheRate)
    {
        // −3.0103 dB is 20·log10(1/√2), the half-power point.
        EXPECT_NEAR (gainDb (0.25), -3.0103, 0.005);
    }

    TEST_F (HalfbandResponse, StopBandFrom0255IsAtLeast85DbDown)
    {
        double worst = -1000.0;
        for (double f = 0.255; f <= 0.5; f += 0.0005)
            worst = std::max (worst, gainDb (f));
        // As above, the end point 0.5 is evaluated explicitly in case the loop misses it.
        worst = std::max (worst, gainDb (0.5));
        EXPECT_LE (worst, -85.0);
        EXPECT_GT (worst, -95.0); // the rejection the coefficients were chosen for, not more
    }
}
