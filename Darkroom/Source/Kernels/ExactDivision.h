// Truncating division of window sums by a fixed window size without an
// integer division per pixel, exact for sums below 2^24.
#pragma once

// An unnamed namespace on purpose: each kernel source compiles its own copy
// for its instruction set, so the linker never merges a wider-set copy into
// the baseline code.
namespace {

// For 0 <= s < 2^24 and w >= 3: s / w truncated. The single-precision
// product s * inverse (inverse = 1 / w rounded) is within 2 / w < 1 of s / w,
// so its truncation is off by at most one, which the remainder corrects.
inline int DivideExactly(int s, float inverse, int w)
{
    int q = static_cast<int>(static_cast<float>(s) * inverse);
    const int rest = s - q * w;
    q += rest >= w ? 1 : 0;
    q -= rest < 0 ? 1 : 0;
    return q;
}

// Largest window whose sums of 16-bit samples stay below 2^24.
constexpr int kLargestExactWindow = 256;

}  // namespace
