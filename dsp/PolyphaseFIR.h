#pragma once

#include "SSE2Buffer.h"

/** A linear-phase FIR that converts the rate by an integer factor L in one step, for
    two lanes at once. Up: each host sample gives L outputs, evaluating only the
    non-zero products of the zero-stuffed input (about N / L + 1 per output). Down: the
    full filter is evaluated only at every L-th position.

    With N = L * span + 1 symmetric taps each direction delays by span / 2 host samples,
    span in all. Histories carry across calls and blocks of any length are taken in
    bounded chunks, so the output never depends on how the signal is cut into blocks,
    and processing never allocates. */
class PolyphaseFIR
{
public:
    /** Takes n symmetric coefficients (c[i] == c[n-1-i]) times gain for factor l and
        clears the histories. Allocates. An even or non-positive n, or
        l < 1, leaves the filter empty. */
    void setup (int n, int l, const double* coefficients, double gain);

    /** Empties the filter: until the next setup both paths write nothing. */
    void clear() noexcept;

    /** Zeroes the histories, as right after setup. */
    void reset() noexcept;

    int getNumTaps() const noexcept { return numTaps; }
    int getFactor() const noexcept  { return factor; }

    /** n host-rate vectors in, n * L out. */
    void upsample (const Vec2d* in, int n, Vec2d* out) noexcept;

    /** n * L oversampled vectors in, n out. */
    void downsample (const Vec2d* in, int n, Vec2d* out) noexcept;

private:
    void upsampleChunk (const Vec2d* in, int n, Vec2d* out) noexcept;
    void downsampleChunk (const Vec2d* in, int n, Vec2d* out) noexcept;

    int numTaps = 0;   // N
    int factor = 0;    // L
    int span = 0;      // P = N div L: host samples of input history the up path keeps
    int upChunk = 0;   // host samples per up chunk
    int downChunk = 0; // host samples per down chunk
    bool upRowSymmetric = false; // row 0 spans the whole filter, so its taps mirror

    SSE2Buffer upTaps;   // L rows of P + 1 taps, row r for outputs q*L + r, times L
    SSE2Buffer downTaps; // the first (N + 1) / 2 coefficients; the rest mirror them
    SSE2Buffer upWork;   // P history values, then up to upChunk new inputs
    SSE2Buffer downWork; // N - 1 history values, then up to downChunk * L new inputs
};
