#include "OversamplingRenderer.h"

#include "LinearPhaseDesign.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace
{
    // The linear-phase design: band edge at cutoff / 2 = 21.5 kHz, Kaiser beta 10.
    constexpr double firCutoff = 43000.0;
    constexpr double firBeta = 10.0;

    /** The cutoff constant for a host rate. From 44.1 kHz up it is the fixed 43000; below,
        the band edge keeps its place relative to the host's Nyquist frequency at 44.1 kHz
        (97.5 %), since 21.5 kHz would pass the images of a host rate that a minimum rate
        raised (and lie above the oversampled Nyquist frequency at the lowest rates). */
    double firCutoffFor (double hostRate) noexcept
    {
        return std::min (firCutoff, firCutoff * hostRate / 44100.0);
    }
    // Half-band scratch arrays hold about this many vectors.
    constexpr int halfbandWork = 4096;

    void fillZero (Vec2d* out, int n) noexcept
    {
        std::fill (out, out + n, Vec2d::zero());
    }

    /** Runs the e half-band steps over n host samples, at most `chunk` at a time, the
        steps in between writing to the two scratch arrays in turn. step (k, src, len, dst)
        runs step k on a chunk of len host samples; in and out advance by len << inShift
        and len << outShift vectors per chunk. */
    template <typename Step>
    void runHalfbandSteps (const Vec2d* in, int n, Vec2d* out, int e, int chunk, int inShift, int outShift,
                           SSE2Buffer (&scratch)[2], const Step& step) noexcept
    {
        while (n > 0)
        {
            const int len = std::min (n, chunk);
            const Vec2d* src = in;
            for (int k = 0; k < e; ++k)
            {
                Vec2d* dst = (k == e - 1) ? out : scratch[k % 2].data();
                step (k, src, len, dst);
                src = dst;
            }
            in += len << inShift;
            out += len << outShift;
            n -= len;
        }
    }
}

int OversamplingLayout::renderedFactor() const noexcept
{
    if (exponent <= 0)
        return 1;
    if (filterType == polyphase)
        return 1 << std::min (exponent, maxExponent);
    return std::clamp (factor, 1, maxFactor);
}

int OversamplingLayout::latencySamples() const noexcept
{
    return (exponent > 0 && filterType == linearPhase) ? firLength : 0;
}

bool OversamplingLayout::operator== (const OversamplingLayout& o) const noexcept
{
    return exponent == o.exponent && factor == o.factor && filterType == o.filterType
        && firLength == o.firLength && hostSampleRate == o.hostSampleRate;
}

void OversamplingRenderer::rebuild (const OversamplingLayout& newLayout)
{
    layout = newLayout;
    layout.exponent = std::clamp (layout.exponent, 0, OversamplingLayout::maxExponent);
    const int e = layout.exponent;
    if (e == 0)
        return;

    if ((int) upStages.size() < e)
    {
        upStages.resize ((size_t) e);
        downStages.resize ((size_t) e);
    }

    halfbandChunk = std::max (16, halfbandWork >> (e - 1));
    halfbandReady = scratch[0].resize (halfbandChunk << (e - 1))
                 && scratch[1].resize (halfbandChunk << (e - 1));
    // Written through here, so that the first block that uses them maps no fresh memory.
    scratch[0].clear();
    scratch[1].clear();

    // The linear-phase design depends on the factor, the length and the host rate alone:
    // a rebuild that keeps them (a state restored over the same settings, a move between
    // the families) keeps the filter and only restarts it.
    if (layout.factor != firDesign.factor || layout.firLength != firDesign.firLength
        || layout.hostSampleRate != firDesign.hostSampleRate || ! firDesigned)
        designLinearPhase();

    reset();
}

void OversamplingRenderer::designLinearPhase()
{
    firDesign = layout;
    firDesigned = true;

    // Designing needs a real rate and factor: before the first preparation the host rate
    // is still 0, and the filter then stays empty (silent) until a real rate arrives.
    const int l = layout.factor;
    const long long taps = (long long) l * layout.firLength + 1;
    fir.clear();
    if (l >= 1 && l <= OversamplingLayout::maxFactor && layout.firLength >= 0 && taps % 2 == 1
        && std::isfinite (layout.hostSampleRate) && layout.hostSampleRate > 0.0)
    {
        std::vector<double> c ((size_t) taps);
        if (designWindowedSinc (c.data(), (int) taps, firCutoffFor (layout.hostSampleRate),
                                l * layout.hostSampleRate, firBeta))
            fir.setup ((int) taps, l, c.data(), 1.0);
    }
}

void OversamplingRenderer::reset() noexcept
{
    for (auto& s : upStages)
        s.reset();
    for (auto& s : downStages)
        s.reset();
    fir.reset();
}

void OversamplingRenderer::swapWith (OversamplingRenderer& other) noexcept
{
    std::swap (layout, other.layout);
    std::swap (firDesign, other.firDesign);
    std::swap (firDesigned, other.firDesigned);
    upStages.swap (other.upStages);
    downStages.swap (other.downStages);
    std::swap (fir, other.fir);
    for (int i = 0; i < 2; ++i)
        scratch[i].swapWith (other.scratch[i]);
    std::swap (halfbandChunk, other.halfbandChunk);
    std::swap (halfbandReady, other.halfbandReady);
}

void OversamplingRenderer::upsample (const Vec2d* in, int n, Vec2d* out) noexcept
{
    const int e = layout.exponent;
    if (e == 0)
    {
        std::copy (in, in + n, out);
        return;
    }
    if (layout.filterType != OversamplingLayout::polyphase)
    {
        if (fir.getNumTaps() > 0)
            fir.upsample (in, n, out);
        else
            fillZero (out, n * layout.renderedFactor());
        return;
    }
    if (! halfbandReady)
    {
        fillZero (out, n << e);
        return;
    }

    runHalfbandSteps (in, n, out, e, halfbandChunk, 0, e, scratch,
                      [this] (int k, const Vec2d* src, int len, Vec2d* dst) noexcept
                      { halfbandUp (src, len << k, dst, upStages[(size_t) k]); });
}

void OversamplingRenderer::downsample (const Vec2d* in, int n, Vec2d* out) noexcept
{
    const int e = layout.exponent;
    if (e == 0)
    {
        std::copy (in, in + n, out);
        return;
    }
    if (layout.filterType != OversamplingLayout::polyphase)
    {
        if (fir.getNumTaps() > 0)
            fir.downsample (in, n, out);
        else
            fillZero (out, n);
        return;
    }
    if (! halfbandReady)
    {
        fillZero (out, n);
        return;
    }

    runHalfbandSteps (in, n, out, e, halfbandChunk, e, 0, scratch,
                      [this, e] (int k, const Vec2d* src, int len, Vec2d* dst) noexcept
                      { halfbandDown (src, len << (e - 1 - k), dst, downStages[(size_t) k]); });
}

void OversamplingRenderer::upsampleBlock (SSE2Buffer& in, SSE2Buffer& out) noexcept
{
    if (layout.exponent == 0)
    {
        in.swapWith (out);
        return;
    }
    const int n = in.size();
    if (! out.resize (n * layout.renderedFactor()))
        return;
    upsample (in.data(), n, out.data());
}

void OversamplingRenderer::downsampleBlock (SSE2Buffer& in, SSE2Buffer& out) noexcept
{
    if (layout.exponent == 0)
    {
        in.swapWith (out);
        return;
    }
    const int m = out.size();
    const int available = std::min (m, in.size() / layout.renderedFactor());
    downsample (in.data(), available, out.data());
    fillZero (out.data() + available, m - available);
}
