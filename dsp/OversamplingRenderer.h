#pragma once

#include "HalfbandStage.h"
#include "PolyphaseFIR.h"
#include "SSE2Buffer.h"

#include <vector>

/** What an oversampling renderer needs to know to build its filters. */
struct OversamplingLayout
{
    enum FilterType { polyphase = 0, linearPhase = 1 };

    int exponent = 0;             // 2x half-band stages, 0 .. maxExponent; 0 means no oversampling
    int factor = 1;               // conversion factor of the linear-phase filter, >= 1
    int filterType = linearPhase; // which family the paths use
    int firLength = 48;           // host samples the linear-phase filter spans (its latency), even
    double hostSampleRate = 0.0;  // Hz; the linear-phase filter is designed only when > 0

    static constexpr int maxExponent = 12;
    static constexpr int maxFactor = 4096;

    /** Oversampled samples per host sample that the paths actually produce: 1 at
        exponent 0, 2^exponent with the half-band cascade, factor with the linear-phase
        filter (which realises factors that are not powers of two exactly). */
    int renderedFactor() const noexcept;

    /** Host samples from host input to host output: firLength on the linear-phase path
        when oversampling, else 0 (the half-band delay is not compensated). */
    int latencySamples() const noexcept;

    bool operator== (const OversamplingLayout& o) const noexcept;
    bool operator!= (const OversamplingLayout& o) const noexcept { return ! operator== (o); }
};

/** Up- and down-sampling for one channel pair: a cascade of 2x half-band IIR stages, or
    a Kaiser-windowed linear-phase FIR converting by the whole factor at once.

    `rebuild` designs and sizes everything (it allocates: never call it on the audio
    thread) and restarts both families from silence; the paths then allocate nothing
    and take blocks of any length, working through them in bounded chunks, so results
    never depend on how the signal is cut into blocks. The linear-phase path delays by
    firLength / 2 host samples each way (48 in all for the usual 48); the half-band
    path's delay depends on the frequency. */
class OversamplingRenderer
{
public:
    OversamplingRenderer() = default;
    virtual ~OversamplingRenderer() = default;

    /** Takes a new layout. With exponent 0 only the layout changes (the paths then pass
        samples through) and the filters stay as they are; otherwise both families are
        rebuilt from silence (the linear-phase filter is designed anew only when its
        factor, length or host rate changed). A linear-phase filter that cannot be designed (host rate
        0, factor 0, ...) stays empty and its paths write silence. */
    void rebuild (const OversamplingLayout& layout);

    /** Restarts both families from silence without redesigning. */
    void reset() noexcept;

    /** Exchanges everything (layout, filters, histories, scratch) with another renderer.
        Never allocates: a renderer rebuilt away from the audio thread takes over from one
        in use between two blocks this way. */
    void swapWith (OversamplingRenderer& other) noexcept;

    const OversamplingLayout& getLayout() const noexcept { return layout; }
    int getRenderedFactor() const noexcept { return layout.renderedFactor(); }
    /** True when the linear-phase filter is designed (it has taps). */
    bool hasLinearPhaseFilter() const noexcept { return fir.getNumTaps() > 0; }
    const PolyphaseFIR& getLinearPhaseFilter() const noexcept { return fir; }

    /** n host-rate vectors in, n * getRenderedFactor() out. in and out must not overlap. */
    void upsample (const Vec2d* in, int n, Vec2d* out) noexcept;

    /** n * getRenderedFactor() oversampled vectors in, n host-rate vectors out. */
    void downsample (const Vec2d* in, int n, Vec2d* out) noexcept;

    /** The block form: fills `out` with the oversampled block and sets its count. At
        exponent 0 the two buffers exchange their contents instead (no sample moves).
        Reserve `out` for the largest block times the rendered factor beforehand: it is
        grown here only if too small, which allocates. */
    void upsampleBlock (SSE2Buffer& in, SSE2Buffer& out) noexcept;

    /** The block form: fills the `out.size()` host-rate vectors the caller asked for
        from the oversampled block in `in` (zeros where `in` is too short). At exponent 0
        the two buffers exchange their contents instead. */
    void downsampleBlock (SSE2Buffer& in, SSE2Buffer& out) noexcept;

private:
    void designLinearPhase();

    OversamplingLayout layout;
    OversamplingLayout firDesign; // the layout the linear-phase filter was designed for
    bool firDesigned = false;
    std::vector<HalfbandStage> upStages, downStages; // grow to the exponent, never shrink
    PolyphaseFIR fir;
    SSE2Buffer scratch[2];  // between half-band steps, chunk << (exponent - 1) each
    int halfbandChunk = 0;  // host samples per half-band chunk
    bool halfbandReady = false; // scratch allocated; else the half-band paths write silence
};
