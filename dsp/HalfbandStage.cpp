/*
 * Runs the two allpass branches of a half-band stage over blocks of two-lane vectors, for 2x
 * up-sampling and 2x down-sampling. Each call first copies a branch's six state values from the
 * stage into a local Branch. It then runs that branch once per sample with the shared broadcast
 * coefficients, and stores the state back into the stage at the end, so the next block continues
 * where this one stopped. Up-sampling feeds every input to both branches and interleaves their
 * outputs. Down-sampling feeds even inputs to A and odd inputs to B.
 */
#include "HalfbandStage.h"

namespace
{
    // A branch's six state values held in locals for the length of a loop, so that the
    // compiler keeps them in registers.
    struct Branch
    {
        Vec2d p0, q1, q2, q3, q4, q5;

        explicit Branch (const Vec2d* s) noexcept
            : p0 (s[0]), q1 (s[1]), q2 (s[2]), q3 (s[3]), q4 (s[4]), q5 (s[5]) {}

        void storeTo (Vec2d* s) const noexcept
        {
            s[0] = p0; s[1] = q1; s[2] = q2; s[3] = q3; s[4] = q4; s[5] = q5;
        }

        // Each section: out = a * (in - previous out) + previous in.
        Vec2d run (Vec2d v, const Vec2d* k) noexcept
        {
            // Section 1 takes its previous input from p0. Each later section uses q of the section
            // before as its previous input, because that section's previous output was its
            // previous input.
            const Vec2d o1 = k[0] * (v - q1) + p0;
            const Vec2d o2 = k[1] * (o1 - q2) + q1;
            const Vec2d o3 = k[2] * (o2 - q3) + q2;
            const Vec2d o4 = k[3] * (o3 - q4) + q3;
            const Vec2d o5 = k[4] * (o4 - q5) + q4;
            // The state is replaced only after all five outputs are computed, so each section has
            // read the old values.
            p0 = v; q1 = o1; q2 = o2; q3 = o3; q4 = o4; q5 = o5;
            return o5;
        }
    };

    struct Coefficients
    {
        Vec2d a[5], b[5];

        Coefficients() noexcept
        {
            for (int i = 0; i < 5; ++i)
            {
                a[i] = Vec2d::broadcast (HalfbandStage::coefA[i]);
                b[i] = Vec2d::broadcast (HalfbandStage::coefB[i]);
            }
        }
    };

    // Broadcast once, so the loops read ready-made vectors instead of broadcasting each
    // coefficient per sample.
    const Coefficients coefficients;
}

void HalfbandStage::reset() noexcept
{
    for (int i = 0; i < 6; ++i)
        a[i] = b[i] = Vec2d::zero();
}

void halfbandUp (const Vec2d* src, int n, Vec2d* dst, HalfbandStage& stage) noexcept
{
    Branch a (stage.a), b (stage.b);
    const Vec2d* ka = coefficients.a;
    const Vec2d* kb = coefficients.b;
    for (int i = 0; i < n; ++i)
    {
        const Vec2d x = src[i];
        dst[2 * i] = a.run (x, ka);
        dst[2 * i + 1] = b.run (x, kb);
    }
    a.storeTo (stage.a);
    b.storeTo (stage.b);
}

void halfbandDown (const Vec2d* src, int n, Vec2d* dst, HalfbandStage& stage) noexcept
{
    Branch a (stage.a), b (stage.b);
    const Vec2d* ka = coefficients.a;
    const Vec2d* kb = coefficients.b;
    const Vec2d half = Vec2d::broadcast (0.5);
    for (int o = 0; o < n; ++o)
    {
        const Vec2d x0 = src[2 * o];
        const Vec2d x1 = src[2 * o + 1];
        // Read before b.run overwrites q5, so A's output for this even sample is paired with B's
        // output for the previous odd sample. That is the z^-1 of the polyphase sum.
        const Vec2d previousB = b.q5;
        dst[o] = half * (a.run (x0, ka) + previousB);
        b.run (x1, kb);
    }
    a.storeTo (stage.a);
    b.storeTo (stage.b);
}
