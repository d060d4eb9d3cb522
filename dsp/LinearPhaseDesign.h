#pragma once

// Design of the Kaiser-windowed linear-phase low-pass that the oversampling renderer
// uses for up- and down-sampling. Pure functions: no state survives a call.

/** Writes the n coefficients of a symmetric windowed sinc with unit gain at 0 Hz and its
    band edge at cutoffConstant / 2 Hz (cutoffConstant 43000 puts it at 21.5 kHz at any
    rate), centred at index (n - 1) / 2, windowed by a Kaiser window of the given beta.
    n must be odd and >= 1 and sampleRate > 0 (Hz); otherwise nothing is written and the
    result is false. */
bool designWindowedSinc (double* dest, int n, double cutoffConstant, double sampleRate, double beta);

/** Multiplies w[0 .. n-1] in place by a Kaiser window of the given beta (fill w with
    ones first to get the window itself). Meant for odd n; the window is 1 at the centre
    and 1 / I0(beta) at the ends. */
void kaiserWindow (double* w, int n, double beta);

/** The modified Bessel function of the first kind of order zero, by its power series
    (summed until a term is at most 1e-6 of the running sum). */
double besselI0 (double x);
