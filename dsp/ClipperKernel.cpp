#include "ClipperKernel.h"

#include "ClipperMath.h"
#include "NoiseMap.h"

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

    /** s·q for a non-negative q, with s the sign of x as signOf gives it: a sign bit where
        x < 0, so the same value without a multiplication. */
    inline Vec2d withSignOf (Vec2d x, Vec2d q) noexcept
    {
        return q | (cmpLt (x, Vec2d::zero()) & Vec2d::broadcast (-0.0));
    }

    /** a^(1/p) of tanhCF (|x|^p): the shared core of the power curves. */
    inline Vec2d powerCurve (Vec2d magnitude, Vec2d p, Vec2d inverseP) noexcept
    {
        return vecExp (inverseP * vecLog (tanhCF (vecExp (p * vecLog (magnitude)))));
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

    struct BlockConstants
    {
        Vec2d inputScale, gain;

        explicit BlockConstants (const ClipperSettings& s) noexcept
            : inputScale (Vec2d::broadcast (1.0 / s.threshold)),
              gain (Vec2d::broadcast (s.outputGain)) {}
    };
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

    const auto one = Vec2d::broadcast (1.0);
    const auto cv = Vec2d::broadcast (c);
    const auto keep = Vec2d::broadcast (1.0 - c);
    const auto depth = Vec2d::broadcast (5.0 * (1.0 - s.knee));

    auto e = envelopeA;
    auto peak = Vec2d::zero();

    for (int i = 0; i < n; ++i)
    {
        const auto x = block[i] * bc.inputScale;
        const auto magnitude = abs (x);
        if (twoStepEnvelope)
            e = keep * e + cv * magnitude;
        e = keep * e + cv * magnitude;

        const auto p = one + depth * (e / (e + one));
        const auto y = withSignOf (x, powerCurve (magnitude, p, one / p));
        peak = max (finish (block + i, x, y, bc.gain), peak);
    }

    envelopeA = e;
    return largerLane (peak);
}

double ClipperKernel::processGlassy (Vec2d* block, int n, const ClipperSettings& s) noexcept
{
    const BlockConstants bc (s);

    const auto one = Vec2d::broadcast (1.0);
    const auto zero = Vec2d::zero();
    const auto cv = Vec2d::broadcast (0.03333);
    const auto keep = Vec2d::broadcast (1.0 - 0.03333);
    const auto depth = Vec2d::broadcast (5.0 * (1.0 - s.knee));
    const auto floor = Vec2d::broadcast (1.0 - 0.61);
    const auto swing = Vec2d::broadcast (0.61 * (1.0 - s.knee));
    const auto five = Vec2d::broadcast (5.0);

    auto e = envelopeA;
    auto peak = Vec2d::zero();

    for (int i = 0; i < n; ++i)
    {
        const auto x = block[i] * bc.inputScale;
        e = keep * e + cv * x;
        const auto u = five * abs (e);
        const auto p = one + depth * (floor + swing * (one - u / (one + u)));

        const auto pIsZero = cmpEq (p, zero);
        const auto inverseP = andNot (pIsZero, one / select (pIsZero, one, p));
        const auto y = withSignOf (x, powerCurve (abs (x), p, inverseP));
        peak = max (finish (block + i, x, y, bc.gain), peak);
    }

    envelopeA = e;
    return largerLane (peak);
}
