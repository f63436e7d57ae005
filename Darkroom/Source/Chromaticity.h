// Chromaticities r = k R / (R + G + B) and b = k B / (R + G + B) of one
// pixel and the way back to R and B from r, b and the pixel's G. The colour
// smoothing filters work on these so that the brightness, carried by G,
// stays as it was.
#pragma once

namespace darkroom {

struct RedBlue
{
    long long red;
    long long blue;
};

// r and b at scale k; both 0 for a black pixel.
inline RedBlue ToChromaticity(long long red, long long green, long long blue, long long k)
{
    const long long sum = red + green + blue;
    if (sum <= 0)
        return {0, 0};
    return {k * red / sum, k * blue / sum};
}

// R and B from r, b (scale k >= 1) and G, not yet limited: r + b at or
// above k is scaled back to k; the brightness factor is held at 2k + G.
inline RedBlue FromChromaticity(long long r, long long b, long long green, long long k)
{
    const long long e = r + b;
    long long f = 1;
    if (e >= k) {
        r = r * k / e;
        b = b * k / e;
    } else {
        f = k - e;
    }
    long long t = green * k / f;
    if (t > green + 2 * k)
        t = green + 2 * k;
    if (t < 1)
        return {0, 0};
    return {r * t / k, b * t / k};
}

}  // namespace darkroom
