#pragma once

#include <array>

// The power curves' (PowerCurve.h) logarithm of the continued fraction's denominator,
// g(t) = log2 D(2^t), as a table of polynomials in t, one for every half unit of t.
//
// g is smooth in t: the zeros and poles of D lie on the negative axis, which is
// π/ln 2 ≈ 4.5 away from the real t axis, so a quintic on a span of half a unit
// follows it to within 6e-10. Below t = -40.25 g is below 5e-13 and the first polynomial
// is 0, so that quiet levels keep their gain of exactly 1; from t = 47.75 on, g is
// t - log2 22 to within 1e-12, and the last polynomial is that line, read with f = t - 48
// for any t beyond.
//
// The compiler computes the table: each polynomial interpolates g at the Chebyshev
// points of its span, and g comes from series summed in doubles, so the coefficients
// are the same whatever machine builds or runs the code.
namespace powercurve::logDenominator
{
    constexpr double lowest = -40.5, highest = 48.0;  // the tabled range of t
    constexpr int perOctave = 2;                      // polynomials per unit of t
    constexpr int size = (int) ((highest - lowest) * perOctave) + 1;
    constexpr int degree = 5;

    /** Polynomial k holds g(lowest + k/2 + f) for f in [-1/4, 1/4], highest power of f
        first; one to a cache line, which also makes its offset a shift of k. */
    struct alignas (64) Polynomial { double c[degree + 1]; };

    namespace build
    {
        constexpr double ln2 = 0.69314718055994530942;

        /** 2^t, t in [-64, 64], from the exponential series of its fraction. */
        constexpr double exp2 (double t)
        {
            int n = (int) t;
            if (n > t)
                --n;
            const double r = (t - n) * ln2;
            double term = 1, sum = 1;
            for (int i = 1; i < 30; ++i)
            {
                term *= r / i;
                sum += term;
            }
            for (; n > 0; --n)
                sum *= 2;
            for (; n < 0; ++n)
                sum /= 2;
            return sum;
        }

        /** log2 x for x >= 1: whole octaves, then ln m = 2 atanh ((m - 1)/(m + 1)) for the
            rest m in [1, 2), whose series' ratio is at most 1/9. */
        constexpr double log2 (double x)
        {
            int octaves = 0;
            for (; x >= 2; x /= 2)
                ++octaves;
            const double s = (x - 1) / (x + 1), s2 = s * s;
            double power = s, sum = 0;
            for (int i = 1; i < 40; i += 2)
            {
                sum += power / i;
                power *= s2;
            }
            return octaves + 2 * sum / ln2;
        }

        /** g(t) = log2 (N(w)/M(w)), w = 2^t (N and M as in PowerCurve.h). */
        constexpr double g (double t)
        {
            const double w = exp2 (t);
            const double n = (((w + 238) * w + 7875) * w + 72765) * w + 135135;
            const double m = ((22 * w + 1638) * w + 27720) * w + 135135;
            return log2 (n / m);
        }

        /** The interpolating polynomial of g on [centre - 1/4, centre + 1/4] at the
            Chebyshev points of its degree: Newton's divided differences, then expanded. */
        constexpr Polynomial interpolate (double centre)
        {
            // cos ((2j + 1)π/12), j = 0 … 5
            constexpr double cosines[degree + 1] = { 0.96592582628906829, 0.70710678118654752, 0.25881904510252076,
                                                     -0.25881904510252076, -0.70710678118654752, -0.96592582628906829 };
            double x[degree + 1] {}, d[degree + 1] {};
            for (int j = 0; j <= degree; ++j)
            {
                x[j] = 0.25 * cosines[j];
                d[j] = g (centre + x[j]);
            }
            for (int order = 1; order <= degree; ++order)
                for (int j = degree; j >= order; --j)
                    d[j] = (d[j] - d[j - 1]) / (x[j] - x[j - order]);

            // p = d[n]; p = p·(f - x[j]) + d[j] for j = n-1 … 0, with p's coefficients
            // held lowest power first.
            double p[degree + 1] {};
            p[0] = d[degree];
            for (int j = degree - 1; j >= 0; --j)
            {
                for (int i = degree; i > 0; --i)
                    p[i] = p[i - 1] - x[j] * p[i];
                p[0] = d[j] - x[j] * p[0];
            }
            Polynomial result {};
            for (int i = 0; i <= degree; ++i)
                result.c[i] = p[degree - i];
            return result;
        }

        constexpr std::array<Polynomial, size> all()
        {
            std::array<Polynomial, size> t {};
            for (int k = 1; k < size - 1; ++k)
                t[(std::size_t) k] = interpolate (lowest + (double) k / perOctave);
            auto& line = t[(std::size_t) size - 1].c;
            line[degree - 1] = 1;
            line[degree] = g (highest);
            return t;
        }
    }

    inline constexpr std::array<Polynomial, size> polynomials = build::all();
}
