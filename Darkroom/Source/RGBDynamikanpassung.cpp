#include "RGBDynamikanpassung.h"

#include "ImageChecks.h"
#include "InverseLut.h"
#include "PlaneSets.h"

#include <cmath>

using darkroom::SamePlanes;
using darkroom::TruncateToInt;

namespace {

// trunc(v) limited to 0 ... top (NaN gives 0).
unsigned short Channel(float v, int top)
{
    if (!(v > 0.0f))
        return 0;
    if (v >= static_cast<float>(top))
        return static_cast<unsigned short>(top);
    return static_cast<unsigned short>(static_cast<int>(v));
}

// The largest value a channel takes: maxGrey, as far as 16 bits reach.
int TopOf(int maxGrey)
{
    return maxGrey < 65535 ? maxGrey : 65535;
}

}  // namespace

RGBDynamikanpassungIfc::~RGBDynamikanpassungIfc() = default;

RGBDynamikanpassung000::RGBDynamikanpassung000()
    : maxGrey(0x3FFF), targetFactor(0.125), offsetFactor(0.5), weightR(0.2989), weightG(0.5866), weightB(0.1145)
{
}

RGBDynamikanpassung000::~RGBDynamikanpassung000() = default;

bool RGBDynamikanpassung000::Prepare(int level, const CI2Matrix* red, const CI2Matrix* green,
                                     const CI2Matrix* blue, Mapping& m) const
{
    if (!SamePlanes(red, green, blue) || maxGrey < 1)
        return false;
    const double g = maxGrey;
    m.target = TruncateToInt(targetFactor * level + 0.5);
    m.offset = TruncateToInt(offsetFactor * level + 0.5);
    if (g - m.offset == 0.0)
        return false;
    m.stretch = g / (g - m.offset);
    m.level = (static_cast<double>(level) - m.offset) * m.stretch;
    if (g - m.level == 0.0)
        return false;
    m.slope = (g - m.target) / (g - m.level);
    return std::isfinite(m.stretch) && std::isfinite(m.level) && std::isfinite(m.slope);
}

int RGBDynamikanpassung000::DynamikanpassungMitEntsaettigung(int level, CI2Matrix* red, CI2Matrix* green,
                                                              CI2Matrix* blue)
{
    Mapping m{};
    if (!Prepare(level, red, green, blue, m))
        return -1;
    const int top = TopOf(maxGrey);
    const long long n = darkroom::PixelCount(red);
    unsigned short* R = red->Pixels;
    unsigned short* G = green->Pixels;
    unsigned short* B = blue->Pixels;
    for (long long i = 0; i < n; ++i) {
        const auto r = static_cast<float>((R[i] - m.offset) * m.stretch);
        const auto gr = static_cast<float>((G[i] - m.offset) * m.stretch);
        const auto b = static_cast<float>((B[i] - m.offset) * m.stretch);
        auto y = static_cast<float>(weightR * r + weightG * gr + weightB * b);
        if (y < 1.0f)
            y = 1.0f;
        const auto mapped = static_cast<float>((y - m.level) * m.slope + m.target);
        const float factor = mapped > 0.0f ? mapped / y : 0.0f;
        R[i] = Channel(r * factor, top);
        G[i] = Channel(gr * factor, top);
        B[i] = Channel(b * factor, top);
    }
    return 0;
}

int RGBDynamikanpassung000::DynamikanpassungMitEntsaettigung2(int& level, CI2Matrix* red, CI2Matrix* green,
                                                               CI2Matrix* blue)
{
    const int code = DynamikanpassungMitEntsaettigung(level, red, green, blue);
    if (code != 0)
        return code;
    level = TruncateToInt(targetFactor * level + 0.5);
    return 0;
}

int RGBDynamikanpassung000::SetParameter(int*, double* doubles)
{
    if (!doubles)
        return -1;
    targetFactor = doubles[0];
    offsetFactor = doubles[1];
    weightR = doubles[2];
    weightG = doubles[3];
    weightB = doubles[4];
    return 0;
}

int RGBDynamikanpassung000::GetParameter(int*, double* doubles)
{
    if (!doubles)
        return -1;
    doubles[0] = targetFactor;
    doubles[1] = offsetFactor;
    doubles[2] = weightR;
    doubles[3] = weightG;
    doubles[4] = weightB;
    return 0;
}

int RGBDynamikanpassung000::SetParameterAllgemein(int* values, double*)
{
    if (!values || values[0] < 1)
        return -1;
    maxGrey = values[0];
    return 0;
}

int RGBDynamikanpassung001::DynamikanpassungMitEntsaettigung(int level, CI2Matrix* red, CI2Matrix* green,
                                                              CI2Matrix* blue)
{
    Mapping m{};
    if (!Prepare(level, red, green, blue, m))
        return -1;
    const float* lut = GetInverseLut();
    const int top = TopOf(maxGrey);
    const auto w = static_cast<float>(m.stretch);
    const auto ts = static_cast<float>(m.level);
    const auto u = static_cast<float>(m.slope);
    const float v = static_cast<float>(m.target) - ts * u;
    const auto wr = static_cast<float>(weightR);
    const auto wg = static_cast<float>(weightG);
    const auto wb = static_cast<float>(weightB);
    const long long n = darkroom::PixelCount(red);
    unsigned short* R = red->Pixels;
    unsigned short* G = green->Pixels;
    unsigned short* B = blue->Pixels;
    for (long long i = 0; i < n; ++i) {
        const float r = static_cast<float>(R[i] - m.offset) * w;
        const float gr = static_cast<float>(G[i] - m.offset) * w;
        const float b = static_cast<float>(B[i] - m.offset) * w;
        const float y = wr * r + wg * gr + wb * b;
        const float mapped = y * u + v;
        // trunc(y) limited to 1 ... maxGrey.
        const long long index =
            !(y >= 1.0f) ? 1 : (y >= static_cast<float>(maxGrey) ? maxGrey : static_cast<long long>(y));
        const float factor = mapped > 0.0f ? mapped * InverseOf(lut, index) : 0.0f;
        R[i] = Channel(r * factor, top);
        G[i] = Channel(gr * factor, top);
        B[i] = Channel(b * factor, top);
    }
    return 0;
}
