/*
 * Shared helpers for the clipper tests: a name for each curve index, a ClipperSettings builder, a
 * check for the power curves, and LaneModel, a scalar model of one channel of the clipper.
 * LaneModel keeps its state between calls to step. Tests must feed it samples in order and use a
 * fresh model for each lane. Its single envelope is read by whichever curve the next call names.
 */
#pragma once

#include "dsp/ClipperKernel.h"

#include <algorithm>
#include <cmath>

namespace cliptest
{
    /** The curve's name for test names and messages. */
    inline const char* curveName (int type)
    {
        static const char* names[] = { "classic", "noisy", "clean", "cleanII", "glassy" };
        return type >= 0 && type < 5 ? names[type] : "unknown";
    }

    inline ClipperSettings settingsFor (int type, double knee, double rate = 44100.0)
    {
        ClipperSettings s;
        s.type = type;
        s.knee = knee;
        s.rate = rate;
        return s;
    }

    /** One lane of the clipper as its curves read, in plain scalar arithmetic on the C
        library's functions: the reference the vector kernel is measured against. The
        power curves take tanhCF(|x|^p)^(1/p) with std::pow, as written. */
    struct LaneModel
    {
        /* Per-lane memory, all starting at zero: e is the envelope every curve reads and writes, v
           the smoothed noise and ns the noise state. */
        double e = 0, v = 0, ns = 0;

        static double tanhCF (double z)
        {
            const double z2 = z * z;
            return z / (1 + z2 / (3 + z2 / (5 + z2 / (7 + z2 / (9 + z2 / (11 + z2 / (13 + z2)))))));
        }

        double step (int type, double k, double fs, double x)
        {
            const double s = x < 0 ? -1.0 : 1.0, ax = std::abs (x);
            switch (type)
            {
                case 0:
                    /* Classic with knee 0 is a hard clip to ±1. Otherwise samples up to 1 - k pass
                       unchanged and the rest bend towards 1. For k = 0.5 and x = 2 this gives 0.5
                       + 0.5·tanh(3) ≈ 0.9975274. */
                    if (k == 0) return std::min (1.0, std::max (-1.0, x));
                    return ax <= 1 - k ? x : s * ((1 - k) + k * std::tanh ((ax - (1 - k)) / k));
                case 1:
                {
                    const double c = std::min (441.0 / fs, 1.0), kk = std::max (k, 1e-5);
                    e = (1 - c) * e + c * x * x / (x * x + 1);
                    const double m = std::min (std::max (e + kk, kk), 1.0), a = 1 - m;
                    const double q = ax <= a ? ax : a + m * tanhCF ((ax - a) / m);
                    const double sq = (ns + 19) * (ns + 19), u = sq + 0.5 * (ns - sq);
                    /* Keeping only the fractional part holds ns in [0, 1) from its zero start. v
                       follows ns through the same smoothing as the envelope. */
                    ns = u - std::trunc (u);
                    v = (1 - c) * v + c * ns;
                    const double b = 1 - kk / 2;
                    const double w = ax <= b ? ax : b + (kk / 2) * tanhCF ((ax - b) / (kk / 2));
                    const double d = (w - ax) / (1 + std::abs (w - ax));
                    return s * q + s * v * (k / 2) * d;
                }
                case 2: case 3:
                {
                    /* Clean smooths the envelope twice per sample and cleanII once. At 44.1 kHz
                       with x = 1 from rest, clean reaches e ≈ 0.9999 and p ≈ 3.5 on the first
                       sample, while cleanII reaches e ≈ 0.99 and p ≈ 3.487. */
                    const double c = std::min (43659.0 / fs, 1.0);
                    if (type == 2) e = (1 - c) * e + c * ax;
                    e = (1 - c) * e + c * ax;
                    const double p = 1 + 5 * (1 - k) * e / (e + 1);
                    return s * std::pow (tanhCF (std::pow (ax, p)), 1 / p);
                }
                default:
                {
                    /* Glassy keeps a signed running mean of x rather than a level, with a
                       coefficient independent of fs. From rest with x = 1, e = 0.03333 and p ≈
                       5.56 on the first sample. */
                    e = (1 - 0.03333) * e + 0.03333 * x;
                    const double u = 5 * std::abs (e);
                    const double p = 1 + 5 * (1 - k) * ((1 - 0.61) + 0.61 * (1 - k) * (1 - u / (1 + u)));
                    return s * std::pow (tanhCF (std::pow (ax, p)), 1 / p);
                }
            }
        }
    };

    inline bool isPowerCurve (int type) { return type >= ClipperKernel::clean && type <= ClipperKernel::glassy; }
}
