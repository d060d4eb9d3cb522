/*
 * Builds Kaiser-windowed sinc low-pass coefficients. designWindowedSinc fills a window with ones
 * and has kaiserWindow shape it, which evaluates besselI0 per tap. It then computes one half of
 * the symmetric sinc and mirrors it about the centre tap while multiplying by the window.
 */
#include "LinearPhaseDesign.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace
{
    constexpr double pi = 3.141592653589793;
}

double besselI0 (double x)
{
    const double x2 = x * x;
    double sum = 1.0;
    double term = 1.0;
    for (int k = 1; k < 1000; ++k)
    {
        // Each term is the previous one times (x/2)^2 / k^2, so term k equals ((x/2)^k / k!)^2
        // without computing powers or factorials.
        term *= x2 / (4.0 * k * k);
        sum += term;
        if (term <= 1e-6 * sum)
            break;
    }
    return sum;
}

void kaiserWindow (double* w, int n, double beta)
{
    const int m = (n - 1) / 2;
    if (m <= 0)
        return; // a single tap: the window is 1
    const double d = besselI0 (beta);
    for (int i = 0; i < n; ++i)
    {
        const double r = (double) (i - m) / m;
        // Clamped so that an even length (not meant, but possible) gives no NaN at its end.
        w[i] *= besselI0 (beta * std::sqrt (std::max (0.0, 1.0 - r * r))) / d;
    }
}

bool designWindowedSinc (double* dest, int n, double cutoffConstant, double sampleRate, double beta)
{
    if (dest == nullptr || n < 1 || n % 2 == 0 || ! (sampleRate > 0.0) || ! std::isfinite (sampleRate))
        return false;

    std::vector<double> window ((size_t) n, 1.0);
    kaiserWindow (window.data(), n, beta);

    const int h = (n + 1) / 2;
    const double ratio = cutoffConstant / sampleRate;
    std::vector<double> half ((size_t) h);
    // Centre tap: the limit of sin(pi k ratio) / (pi k) as k goes to 0. With 0 < ratio < 1 the
    // unwindowed taps sum to 1, which gives the unit gain at 0 Hz.
    half[0] = ratio;
    for (int k = 1; k < h; ++k)
        half[(size_t) k] = std::sin (pi * k * ratio) / (pi * k);

    for (int i = 0; i < n; ++i)
    {
        // Mirrors half around the centre. For example, with n = 5 and h = 3, indices 0 to 4 read
        // half[2], half[1], half[0], half[1], half[2].
        const double s = i < h ? half[(size_t) (h - 1 - i)] : half[(size_t) (i - h + 1)];
        dest[i] = s * window[(size_t) i];
    }
    return true;
}
