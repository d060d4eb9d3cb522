#include "PolyphaseFIR.h"

#include <algorithm>

namespace
{
    // Work arrays hold about this many oversampled vectors beyond their history.
    constexpr int workTarget = 4096;
    constexpr int minChunk = 64;

    // Unrolled by eight into four accumulators: fewer loop steps, and independent
    // additions can overlap.
    inline Vec2d dot (const Vec2d* x, const Vec2d* t, int n) noexcept
    {
        Vec2d a0 = Vec2d::zero(), a1 = a0, a2 = a0, a3 = a0;
        const Vec2d* const end8 = x + (n & ~7);
        for (; x != end8; x += 8, t += 8)
        {
            a0 += x[0] * t[0];
            a1 += x[1] * t[1];
            a2 += x[2] * t[2];
            a3 += x[3] * t[3];
            a0 += x[4] * t[4];
            a1 += x[5] * t[5];
            a2 += x[6] * t[6];
            a3 += x[7] * t[7];
        }
        for (int i = 0; i < (n & 7); ++i)
            a0 += x[i] * t[i];
        return (a0 + a1) + (a2 + a3);
    }

    /** The dot product of x[0 .. 2 pairs] with taps t that are symmetric about t[pairs]:
        each value is added to its mirror image (last[-i]) first, one product per pair. */
    inline Vec2d symmetricDot (const Vec2d* x, const Vec2d* last, const Vec2d* t, int pairs) noexcept
    {
        Vec2d a0 = x[pairs] * t[pairs], a1 = Vec2d::zero(), a2 = a1, a3 = a1;
        const Vec2d* const end8 = x + (pairs & ~7);
        for (; x != end8; x += 8, last -= 8, t += 8)
        {
            a0 += (x[0] + last[0]) * t[0];
            a1 += (x[1] + last[-1]) * t[1];
            a2 += (x[2] + last[-2]) * t[2];
            a3 += (x[3] + last[-3]) * t[3];
            a0 += (x[4] + last[-4]) * t[4];
            a1 += (x[5] + last[-5]) * t[5];
            a2 += (x[6] + last[-6]) * t[6];
            a3 += (x[7] + last[-7]) * t[7];
        }
        for (int i = 0; i < (pairs & 7); ++i)
            a0 += (x[i] + last[-i]) * t[i];
        return (a0 + a1) + (a2 + a3);
    }
}

void PolyphaseFIR::clear() noexcept
{
    numTaps = factor = span = 0;
}

void PolyphaseFIR::setup (int n, int l, const double* c, double gain)
{
    clear();
    if (n < 1 || n % 2 == 0 || l < 1 || c == nullptr)
        return;

    const int p = n / l;
    // Up: row r holds the taps for X[q + m], m = 0 .. P; for r > 0 the tap of X[q] is 0
    // and is skipped when evaluating.
    if (! upTaps.resize (l * (p + 1)))
        return;
    for (int r = 0; r < l; ++r)
        for (int m = 0; m <= p; ++m)
        {
            const int index = m * l - r;
            const double tap = (index >= 0 && index < n) ? c[index] * gain * l : 0.0;
            upTaps[r * (p + 1) + m] = Vec2d::broadcast (tap);
        }

    if (! downTaps.resize ((n + 1) / 2))
        return;
    for (int i = 0; i < downTaps.size(); ++i)
        downTaps[i] = Vec2d::broadcast (c[i] * gain);

    const int chunk = std::max (minChunk, workTarget / l);
    if (! upWork.resize (p + chunk) || ! downWork.resize (n - 1 + chunk * l))
        return;

    numTaps = n;
    factor = l;
    span = p;
    upRowSymmetric = p * l == n - 1 && p % 2 == 0;
    upChunk = chunk;
    downChunk = chunk;
    reset();
}

void PolyphaseFIR::reset() noexcept
{
    upWork.clear();
    downWork.clear();
}

void PolyphaseFIR::upsample (const Vec2d* in, int n, Vec2d* out) noexcept
{
    if (numTaps == 0)
        return;
    while (n > 0)
    {
        const int len = std::min (n, upChunk);
        upsampleChunk (in, len, out);
        in += len;
        out += len * factor;
        n -= len;
    }
}

void PolyphaseFIR::downsample (const Vec2d* in, int n, Vec2d* out) noexcept
{
    if (numTaps == 0)
        return;
    while (n > 0)
    {
        const int len = std::min (n, downChunk);
        downsampleChunk (in, len, out);
        in += len * factor;
        out += len;
        n -= len;
    }
}

void PolyphaseFIR::upsampleChunk (const Vec2d* in, int n, Vec2d* out) noexcept
{
    const int l = factor, p = span;
    Vec2d* x = upWork.data();
    std::copy (in, in + n, x + p);

    const Vec2d* taps = upTaps.data();
    for (int q = 0; q < n; ++q)
    {
        const Vec2d* xq = x + q;
        // Row 0 has P + 1 taps from X[q], symmetric when they span the whole filter; the
        // other rows have P taps from X[q + 1].
        *out++ = upRowSymmetric ? symmetricDot (xq, xq + p, taps, p / 2)
                                : dot (xq, taps, p + 1);
        for (int r = 1; r < l; ++r)
            *out++ = dot (xq + 1, taps + r * (p + 1) + 1, p);
    }
    std::copy (x + n, x + n + p, x);
}

void PolyphaseFIR::downsampleChunk (const Vec2d* in, int n, Vec2d* out) noexcept
{
    const int l = factor, taps = numTaps;
    Vec2d* y = downWork.data();
    std::copy (in, in + n * l, y + taps - 1);

    const Vec2d* c = downTaps.data();
    for (int o = 0; o < n; ++o)
    {
        const Vec2d* yo = y + o * l;
        *out++ = symmetricDot (yo, yo + taps - 1, c, (taps - 1) / 2);
    }
    const int keep = taps - 1;
    std::copy (y + n * l, y + n * l + keep, y);
}
