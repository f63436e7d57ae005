#include "RauschfilterLM100.h"

#include "BildArithmetik.h"
#include "FilterSteps.h"
#include "ImageChecks.h"

#include <cstdint>

using darkroom::IsPlane;
using darkroom::PixelCount;
using darkroom::SameSize;

namespace {

constexpr int kDefaultThreshold = 128;

}  // namespace

void RauschfilterLM100::OnceLowPassed(CI2Matrix* in, CI2Matrix* out, CI2Matrix* work, bool colour, int type1,
                                      int radius1, int type2, int radius2)
{
    TPFilter(type1, radius1, in, out);
    UpdateUeberwachung(colour ? "TP3" : "TP1", type1, radius1);
    TPFilter(type2, radius2, out, work);
    UpdateUeberwachung(colour ? "TP4" : "TP2", type2, radius2);
    BildDifferenzAbsolut(out, work);
    UpdateUeberwachung("BildDifferenzAbsolut", 0, 0);
}

int RauschfilterLM100::FilterA(CI2Matrix* in, CI2Matrix* out, CI2Matrix* work, int threshold, int type1,
                               int radius1, int type2, int radius2)
{
    OnceLowPassed(in, out, work, false, type1, radius1, type2, radius2);
    BlendStep(in, out, work, {false, threshold, 0}, "WichtungsFilterA", "");
    greenWeight_ = work;
    return 0;
}

int RauschfilterLM100::FilterB(CI2Matrix* in, CI2Matrix* out, CI2Matrix* work, int greenThreshold,
                               int combinedThreshold, int type3, int radius3, int type4, int radius4)
{
    OnceLowPassed(in, out, work, true, type3, radius3, type4, radius4);
    BlendStep(in, out, work, {true, combinedThreshold, greenThreshold}, "", "WichtungsFilterB");
    return 0;
}

int RauschfilterLM100::SetParameterHKIA(int*, double*)
{
    return -1;
}

int RauschfilterLM100::GetParameterHKIA(int*, double*)
{
    return -1;
}

RauschFilterA000::RauschFilterA000()
    : type1_(1),
      radius1_(1),
      type2_(1),
      radius2_(1),
      unused_{1, 1, 1, 1},
      thresholdA_(kDefaultThreshold),
      thresholdB_(kDefaultThreshold),
      greenWeight_(nullptr)
{
}

RauschFilterA000::~RauschFilterA000() = default;

bool RauschFilterA000::Structure(CI2Matrix* in, CI2Matrix* out, CI2Matrix* work)
{
    if (!darkroom::UsablePlanes({in, out, work}))
        return false;
    TPFilter(type1_, radius1_, in, work);
    TPFilter(type2_, radius2_, work, out);
    BildDifferenzAbsolut(out, work);
    return true;
}

int RauschFilterA000::FilterA(CI2Matrix* in, CI2Matrix* out, CI2Matrix* work)
{
    if (!Structure(in, out, work))
        return -1;
    WichtungsFilterA(in, out, work, thresholdA_);
    greenWeight_ = work;
    return 0;
}

int RauschFilterA000::FilterB(CI2Matrix* in, CI2Matrix* out, CI2Matrix* work)
{
    // Without a filter A there is no green measure to weigh by.
    if (!IsPlane(greenWeight_) || !IsPlane(in) || !SameSize(greenWeight_, in) || !Structure(in, out, work))
        return -1;
    WichtungsFilterB(in, out, greenWeight_, thresholdA_, work, thresholdB_);
    return 0;
}

int RauschFilterA000::TPFilter(int type, int radius, CI2Matrix* in, CI2Matrix* out)
{
    darkroom::SmoothPlane(type != 1, radius, in, out);
    return 0;
}

int RauschFilterA000::WichtungsFilterA(CI2Matrix* in, CI2Matrix* out, CI2Matrix* work, int threshold)
{
    RauschfilterLM000 plain;
    return plain.WichtungsFilterA(in, out, work, threshold);
}

int RauschFilterA000::WichtungsFilterB(CI2Matrix* in, CI2Matrix* out, CI2Matrix* greenStructure,
                                       int greenThreshold, CI2Matrix* ownStructure, int combinedThreshold)
{
    if (const int refused = RauschfilterLM000::WeightingPlanes(in, out, greenStructure, ownStructure))
        return refused;
    const std::int64_t tg = greenThreshold;
    const std::int64_t tc = combinedThreshold;
    const auto blend = [](std::int64_t x, std::int64_t s, std::int64_t w, std::int64_t t) {
        // A threshold of 0 (both measures 0 then) defines no blend: x stays.
        return t > 0 ? static_cast<unsigned short>((x * w + s * (t - w)) / t) : static_cast<unsigned short>(x);
    };
    const long long n = PixelCount(in);
    const unsigned short* x = in->Pixels;
    const unsigned short* f = greenStructure->Pixels;
    const unsigned short* e = ownStructure->Pixels;
    unsigned short* s = out->Pixels;
    for (long long i = 0; i < n; ++i) {
        if (f[i] > tg || e[i] > tc) {
            s[i] = x[i];
            continue;
        }
        const std::int64_t qg = tg > 0 ? f[i] / tg : 0;
        const std::int64_t qc = tc > 0 ? e[i] / tc : 0;
        s[i] = qg > qc ? blend(x[i], s[i], f[i], tg) : blend(x[i], s[i], e[i], tc);
    }
    return 0;
}
