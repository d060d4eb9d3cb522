#pragma once

#include "Vec2d.h"

/** What the clipper reads once per block; changes take effect with the next block. */
struct ClipperSettings
{
    int type = 2;            // curve: 0 "classic", 1 "noisy", 2 "clean", 3 "cleanII", 4 "glassy"; others pass the block
    double knee = 0.0;       // curve softness, 0 … 1
    double threshold = 1.0;  // linear gain the input is divided by, > 0
    double outputGain = 1.0; // linear gain applied after the curve
    double rate = 44100.0;   // Hz, the rate the block runs at (the oversampled rate)

    /** The output gain: the threshold while monitoring (so the clipped signal is heard at
        its own level), else the ceiling with automatic gain, else threshold × makeup. */
    static double outputGainFor (bool monitor, bool autoGain,
                                 double threshold, double ceiling, double makeup) noexcept
    {
        if (monitor)
            return threshold;
        return autoGain ? ceiling : threshold * makeup;
    }
};

/** The clipper's signal path on blocks of two-lane doubles: input scaling by the
    threshold, one of five curves softened by the knee, the output gain, and the
    largest input/output ratio for the gain-reduction meter.

    Curves that need memory keep it here: envelope A (all but "classic"), envelope B
    (the low-passed noise of "noisy") and the noise map's state. A change of curve keeps
    envelope A: "clean" and "cleanII" read it as a level (the magnitude of the signed mean
    "glassy" leaves), so that a change never takes them outside their own curves. Each
    curve has its own loop (the power curves' is a few passes over runs of vectors, see
    PowerCurve.h); per-sample branch choices are masks on both lanes. No latency. */
class ClipperKernel
{
public:
    enum Curve { classic = 0, noisy, clean, cleanII, glassy, numCurves };

    /** Zeroes both envelopes and restarts the noise map from the given state. */
    void reset (Vec2d noiseSeed) noexcept;

    /** Processes n vectors in place. Returns the largest ratio of scaled input to curve
        output over the block and both lanes (1 where the output is 0), or 0 when the
        block was left untouched (n <= 0 or an unknown curve). */
    double process (Vec2d* block, int n, const ClipperSettings& settings) noexcept;

    Vec2d getEnvelopeA() const noexcept { return envelopeA; }
    Vec2d getEnvelopeB() const noexcept { return envelopeB; }
    Vec2d getNoiseState() const noexcept { return noiseState; }

    /** The "clean"/"cleanII" envelope coefficient 43659/rate, limited to 1 so that the
        envelope stays stable at low rates. */
    static double cleanCoefficient (double rate) noexcept;
    /** The "noisy" envelope coefficient 441/rate, limited to 1. */
    static double noisyCoefficient (double rate) noexcept;

private:
    double processClassic (Vec2d* block, int n, const ClipperSettings&) noexcept;
    double processNoisy (Vec2d* block, int n, const ClipperSettings&) noexcept;
    double processClean (Vec2d* block, int n, const ClipperSettings&, bool twoStepEnvelope) noexcept;
    double processGlassy (Vec2d* block, int n, const ClipperSettings&) noexcept;

    Vec2d envelopeA = Vec2d::zero(); // one lane per channel
    Vec2d envelopeB = Vec2d::zero();
    Vec2d noiseState = Vec2d::zero();
};
