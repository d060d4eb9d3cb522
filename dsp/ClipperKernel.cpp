#include "ClipperKernel.h"

#include "ClipperMath.h"
#include "NoiseMap.h"
#include "PowerCurve.h"

#include <algorithm>
#include <cmath>

using namespace clippermath;

namespace
{
    /** +1 where x >= 0 (and for -0 and NaN), -1 where x < 0. */
    inline Vec2d signOf (Vec2d x) noexcept
    {
        return Vec2d::broadcast (1.0) - (cmpLt (x, Vec2d::zero()) & Vec2d::broadcast (2.0));
    }

    /** Writes y × gain in place and returns the input/output ratio (1 where y = 0; the
        division's inf or NaN in such lanes is replaced, never used). */
    inline Vec2d finish (Vec2d* out, Vec2d x, Vec2d y, Vec2d gain) noexcept
    {
        *out = y * gain;
        return select (cmpEq (y, Vec2d::zero()), Vec2d::broadcast (1.0), x / y);
    }

    /** The larger lane of the running maximum. */
    inline double largerLane (Vec2d v) noexcept { return std::max (v.get0(), v.get1()); }

    /** The ratio 2^-octaves for the power curves' lowest gain in octaves (<= 0), kept finite. */
    inline double ratioOf (Vec2d lowestGain) noexcept
    {
        const auto largest = std::min (-std::min (lowestGain.get0(), lowestGain.get1()), 1023.0);
        return powercurve::exp2 (Vec2d::broadcast (largest)).get0();
    }

    /** The power curves work through a block in runs of this many vectors, each step of
        PowerCurve.h over the whole run before the next; the steps' values wait on the stack. */
    constexpr int powerRun = 32;

    /** Above this an envelope level leaves p where it is in doubles (e/(e + 1) = 1); held
        there, the terms of p = num/den stay finite whatever the input. */
    constexpr double largestEnvelope = 1152921504606846976.0; // 2^60

    struct BlockConstants
    {
        Vec2d inputScale, gain;
        double knee; // 0 … 1, so that every power curve keeps p >= 1

        explicit BlockConstants (const ClipperSettings& s) noexcept
            : inputScale (Vec2d::broadcast (1.0 / s.threshold)),
              gain (Vec2d::broadcast (s.outputGain)),
              knee (s.knee > 0.0 ? (s.knee < 1.0 ? s.knee : 1.0) : 0.0) {}
    };

    /** The exponent of "clean" (two envelope steps per sample) and "cleanII" (one), from
        the envelope's mean level e: p = 1 + depth·e/(e + 1) = ((1 + depth)·e + 1)/(e + 1).
        Two steps on the same input are one: e·k² + c·(1 + k)·|x|, with k = 1 - c, so that
        the next sample waits on one multiplication and one addition. */
    template <bool twoSteps>
    struct LevelExponent
    {
        Vec2d e, keep, c, steepness;

        LevelExponent (Vec2d envelope, double coefficient, double knee) noexcept
            : e (envelope),
              keep (Vec2d::broadcast (twoSteps ? (1.0 - coefficient) * (1.0 - coefficient) : 1.0 - coefficient)),
              c (Vec2d::broadcast (twoSteps ? coefficient * (2.0 - coefficient) : coefficient)),
              steepness (Vec2d::broadcast (1.0 + 5.0 * (1.0 - knee))) {}

        void next (Vec2d, Vec2d magnitude, Vec2d& num, Vec2d& den) noexcept
        {
            e = keep * e + c * magnitude;
            const auto level = min (e, Vec2d::broadcast (largestEnvelope));
            num = steepness * level + Vec2d::broadcast (1.0);
            den = level + Vec2d::broadcast (1.0);
        }
    };

    /** The exponent of "glassy", from its envelope's signed mean e, with u = 5·|e|:
        p = 1 + depth·((1 - 0.61) + 0.61·(1 - k)·(1 - u/(1 + u))) = loud + swing/(1 + u)
          = (loud·(1 + u) + swing)/(1 + u). */
    struct MeanExponent
    {
        Vec2d e, loud, swing;

        MeanExponent (Vec2d envelope, double knee) noexcept
            : e (envelope), loud (Vec2d::broadcast (1.0 + 5.0 * (1.0 - knee) * (1.0 - 0.61))),
              swing (Vec2d::broadcast (5.0 * (1.0 - knee) * (0.61 * (1.0 - knee)))) {}

        void next (Vec2d x, Vec2d, Vec2d& num, Vec2d& den) noexcept
        {
            e = Vec2d::broadcast (1.0 - 0.03333) * e + Vec2d::broadcast (0.03333) * x;
            den = Vec2d::broadcast (1.0) + min (Vec2d::broadcast (5.0) * abs (e), Vec2d::broadcast (largestEnvelope));
            num = loud * den + swing;
        }
    };

    /** Shapes block[0 … n) in place: scales each vector by the threshold, lets the
        exponent advance its envelope and give that sample's p = num/den, and writes the
        shaped output × gain. Returns the lowest gain in octaves per lane. */
    template <typename Exponent>
    Vec2d shapeRuns (Vec2d* block, int n, const BlockConstants& bc, Exponent& exponent) noexcept
    {
        // Kept in locals that nothing else can reach, so that the compiler holds the
        // envelope in a register and the constants where it loaded them.
        auto running = exponent;
        Vec2d gained[powerRun], t[powerRun], negativeInverseP[powerRun];
        auto lowest = Vec2d::zero();

        for (int start = 0; start < n; start += powerRun)
        {
            const int count = std::min (powerRun, n - start);
            for (int i = 0; i < count; ++i)
            {
                const auto input = block[start + i] * bc.inputScale;
                const auto magnitude = powercurve::magnitude (input);
                Vec2d num, den;
                running.next (input, magnitude, num, den);
                gained[i] = input * bc.gain;
                powercurve::levels (magnitude, num, den, t[i], negativeInverseP[i]);
            }
            for (int i = 0; i < count; ++i)
            {
                t[i] = powercurve::log2Gain (t[i], negativeInverseP[i]);
                lowest = min (t[i], lowest);
            }
            for (int i = 0; i < count; ++i)
                block[start + i] = powercurve::output (gained[i], t[i]);
        }
        exponent = running;
        return lowest;
    }
}

void ClipperKernel::reset (Vec2d noiseSeed) noexcept
{
    envelopeA = Vec2d::zero();
    envelopeB = Vec2d::zero();
    noiseState = noiseSeed;
}

double ClipperKernel::cleanCoefficient (double rate) noexcept
{
    const auto c = 43659.0 / rate;
    return c < 1.0 ? c : 1.0; // also catches rate 0 (c = inf)
}

double ClipperKernel::noisyCoefficient (double rate) noexcept
{
    const auto c = 441.0 / rate;
    return c < 1.0 ? c : 1.0;
}

double ClipperKernel::process (Vec2d* block, int n, const ClipperSettings& settings) noexcept
{
    if (n <= 0 || block == nullptr)
        return 0.0;

    switch (settings.type)
    {
        case classic: return processClassic (block, n, settings);
        case noisy:   return processNoisy (block, n, settings);
        case clean:   return processClean (block, n, settings, true);
        case cleanII: return processClean (block, n, settings, false);
        case glassy:  return processGlassy (block, n, settings);
        default:      return 0.0;
    }
}

double ClipperKernel::processClassic (Vec2d* block, int n, const ClipperSettings& s) noexcept
{
    const BlockConstants bc (s);
    const auto k = s.knee;
    auto peak = Vec2d::zero();

    if (k <= 0.0)
    {
        const auto one = Vec2d::broadcast (1.0);
        for (int i = 0; i < n; ++i)
        {
            const auto x = block[i] * bc.inputScale;
            const auto y = min (max (x, -one), one);
            peak = max (finish (block + i, x, y, bc.gain), peak);
        }
        return largerLane (peak);
    }

    const auto kv = Vec2d::broadcast (k);
    const auto linearEnd = Vec2d::broadcast (1.0 - k);
    for (int i = 0; i < n; ++i)
    {
        const auto x = block[i] * bc.inputScale;
        const auto magnitude = abs (x);
        const auto bent = vecTanh ((magnitude - linearEnd) / kv);
        const auto soft = signOf (x) * (linearEnd + kv * bent);
        const auto y = select (cmpLe (magnitude, linearEnd), x, soft);
        peak = max (finish (block + i, x, y, bc.gain), peak);
    }
    return largerLane (peak);
}

double ClipperKernel::processNoisy (Vec2d* block, int n, const ClipperSettings& s) noexcept
{
    const BlockConstants bc (s);
    const auto c = noisyCoefficient (s.rate);
    const auto kk = std::max (s.knee, 0.00001);

    const auto one = Vec2d::broadcast (1.0);
    const auto cv = Vec2d::broadcast (c);
    const auto keep = Vec2d::broadcast (1.0 - c);
    const auto kkv = Vec2d::broadcast (kk);
    const auto halfKK = Vec2d::broadcast (kk / 2.0);
    const auto noiseBound = Vec2d::broadcast (1.0 - kk / 2.0);
    const auto halfK = Vec2d::broadcast (s.knee / 2.0);

    auto e = envelopeA, v = envelopeB, ns = noiseState;
    auto peak = Vec2d::zero();

    for (int i = 0; i < n; ++i)
    {
        const auto x = block[i] * bc.inputScale;
        const auto x2 = x * x;
        e = keep * e + cv * (x2 / (x2 + one));

        const auto m = min (max (e + kkv, kkv), one);
        const auto a = one - m;
        const auto magnitude = abs (x);
        const auto q = select (cmpLe (magnitude, a), magnitude, a + m * tanhCF ((magnitude - a) / m));

        ns = noisemap::step (ns);
        v = keep * v + cv * ns;

        const auto w = select (cmpLe (magnitude, noiseBound), magnitude,
                               noiseBound + halfKK * tanhCF ((magnitude - noiseBound) / halfKK));
        const auto diff = w - magnitude;
        const auto d = diff / (one + abs (diff));

        const auto sign = signOf (x);
        const auto y = sign * q + sign * v * halfK * d;
        peak = max (finish (block + i, x, y, bc.gain), peak);
    }

    envelopeA = e;
    envelopeB = v;
    noiseState = ns;
    return largerLane (peak);
}

double ClipperKernel::processClean (Vec2d* block, int n, const ClipperSettings& s, bool twoStepEnvelope) noexcept
{
    const BlockConstants bc (s);
    const auto c = cleanCoefficient (s.rate);

    // A level, never negative: "glassy" leaves its signed mean in the shared envelope,
    // which read as a level gives p <= 0, and an output without bound. Its magnitude is
    // the level of a steady signal, so the change stays smooth.
    const auto level = abs (envelopeA);
    Vec2d peak;
    if (twoStepEnvelope)
    {
        LevelExponent<true> exponent (level, c, bc.knee);
        peak = shapeRuns (block, n, bc, exponent);
        envelopeA = exponent.e;
    }
    else
    {
        LevelExponent<false> exponent (level, c, bc.knee);
        peak = shapeRuns (block, n, bc, exponent);
        envelopeA = exponent.e;
    }
    return ratioOf (peak);
}

double ClipperKernel::processGlassy (Vec2d* block, int n, const ClipperSettings& s) noexcept
{
    const BlockConstants bc (s);
    MeanExponent exponent (envelopeA, bc.knee);
    const auto peak = shapeRuns (block, n, bc, exponent);
    envelopeA = exponent.e;
    return ratioOf (peak);
}
