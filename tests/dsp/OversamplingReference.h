#pragma once

// Plain one-channel models of the oversampling filters, written straight from their
// definitions (no vectors, no chunks, whole signals at once), against which the
// two-lane kernels are checked.

#include "dsp/HalfbandStage.h"
#include "dsp/LinearPhaseDesign.h"

#include <random>
#include <vector>

namespace reference
{
    /** n values uniform in -1 .. 1, the same for the same seed. */
    inline std::vector<double> noise (int n, unsigned seed)
    {
        std::mt19937 rng (seed);
        std::uniform_real_distribution<double> d (-1.0, 1.0);
        std::vector<double> x ((size_t) n);
        for (auto& v : x)
            v = d (rng);
        return x;
    }

    // A cascade of five first-order allpass sections, each keeping its own previous input
    // and output: out = a * (in - previous out) + previous in.
    struct AllpassChain
    {
        double p[5] = {}, q[5] = {};

        double run (double v, const double* a)
        {
            for (int k = 0; k < 5; ++k)
            {
                const double out = a[k] * (v - q[k]) + p[k];
                p[k] = v;
                q[k] = out;
                v = out;
            }
            return v;
        }
    };

    struct Halfband
    {
        AllpassChain a, b;

        std::vector<double> up (const std::vector<double>& x)
        {
            std::vector<double> y;
            for (double v : x)
            {
                y.push_back (a.run (v, HalfbandStage::coefA));
                y.push_back (b.run (v, HalfbandStage::coefB));
            }
            return y;
        }

        std::vector<double> down (const std::vector<double>& x)
        {
            std::vector<double> y;
            double lastB = 0.0;
            for (size_t o = 0; 2 * o + 1 < x.size(); ++o)
            {
                y.push_back (0.5 * (a.run (x[2 * o], HalfbandStage::coefA) + lastB));
                lastB = b.run (x[2 * o + 1], HalfbandStage::coefB);
            }
            return y;
        }
    };

    /** Up then down through `exponent` half-band stages per direction. */
    inline std::vector<double> halfbandChain (std::vector<double> x, int exponent)
    {
        for (int k = 0; k < exponent; ++k)
            x = Halfband().up (x);
        for (int k = 0; k < exponent; ++k)
            x = Halfband().down (x);
        return x;
    }

    inline std::vector<double> firCoefficients (int factor, double hostRate, int span = 48)
    {
        std::vector<double> c ((size_t) (factor * span + 1));
        designWindowedSinc (c.data(), (int) c.size(), 43000.0, factor * hostRate, 10.0);
        return c;
    }

    /** The linear-phase up path: L times the zero-stuffed input filtered by c, with P = N div
        L host samples of silence before the signal. */
    inline std::vector<double> firUp (const std::vector<double>& x, const std::vector<double>& c, int l)
    {
        const long n = (long) c.size(), p = n / l;
        std::vector<double> y (x.size() * (size_t) l);
        for (long j = 0; j < (long) y.size(); ++j)
        {
            double sum = 0.0;
            for (long s = 0; s < n; ++s)
            {
                const long k = j + s - p * l; // index into the zero-stuffed input
                if (k >= 0 && k % l == 0 && k / l < (long) x.size())
                    sum += x[(size_t) (k / l)] * c[(size_t) s];
            }
            y[(size_t) j] = l * sum;
        }
        return y;
    }

    /** The linear-phase down path: c evaluated at every L-th position, with N - 1 samples of
        silence before the signal. */
    inline std::vector<double> firDown (const std::vector<double>& v, const std::vector<double>& c, int l)
    {
        const long n = (long) c.size();
        std::vector<double> y (v.size() / (size_t) l);
        for (long o = 0; o < (long) y.size(); ++o)
        {
            double sum = 0.0;
            for (long i = 0; i < n; ++i)
            {
                const long k = o * l + i - (n - 1);
                if (k >= 0)
                    sum += v[(size_t) k] * c[(size_t) i];
            }
            y[(size_t) o] = sum;
        }
        return y;
    }
}
