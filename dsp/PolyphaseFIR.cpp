#include "PolyphaseFIR.h"

#include <algorithm>

namespace
{
    // Work arrays hold about this many oversampled vectors beyond their history.
    constexpr int workTarget = 4096;
    constexpr int minChunk = 64;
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
        for (int r = 0; r < l; ++r)
        {
            const Vec2d* t = taps + r * (p + 1);
            // Row 0 has P + 1 taps from X[q]; the others P taps from X[q + 1].
            int m = r == 0 ? 0 : 1;
            Vec2d acc0 = Vec2d::zero(), acc1 = Vec2d::zero();
            for (; m + 1 <= p; m += 2)
            {
                acc0 += xq[m] * t[m];
                acc1 += xq[m + 1] * t[m + 1];
            }
            if (m <= p)
                acc0 += xq[m] * t[m];
            *out++ = acc0 + acc1;
        }
    }
    std::copy (x + n, x + n + p, x);
}

void PolyphaseFIR::downsampleChunk (const Vec2d* in, int n, Vec2d* out) noexcept
{
    const int l = factor, taps = numTaps, centre = (taps - 1) / 2;
    Vec2d* y = downWork.data();
    std::copy (in, in + n * l, y + taps - 1);

    const Vec2d* c = downTaps.data();
    for (int o = 0; o < n; ++o)
    {
        const Vec2d* yo = y + o * l;
        const Vec2d* mirror = yo + taps - 1;
        // The taps are symmetric: pair each value with its mirror, one product per pair.
        Vec2d acc0 = yo[centre] * c[centre], acc1 = Vec2d::zero();
        int i = 0;
        for (; i + 1 < centre; i += 2)
        {
            acc0 += (yo[i] + mirror[-i]) * c[i];
            acc1 += (yo[i + 1] + mirror[-i - 1]) * c[i + 1];
        }
        if (i < centre)
            acc0 += (yo[i] + mirror[-i]) * c[i];
        *out++ = acc0 + acc1;
    }
    const int keep = taps - 1;
    std::copy (y + n * l, y + n * l + keep, y);
}
