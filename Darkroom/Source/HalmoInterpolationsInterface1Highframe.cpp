// The highframe operations of the interpolation interface. The readout-mode
// summaries build their summariser for the call, run it between a "Start"
// and an "Ende" step of the step table and return 0 (-1 when the summariser
// refused a missing plane or a target that shares the source's pixels).
#include "CTimeTable.h"
#include "HFCreate.h"
#include "HalmoInterpolationsInterface1.h"

namespace {

template <typename Summariser>
int Summarise(HalmoInterpolationsInterface1& hi, CBereich_Offset* region, CI2Matrix* source, CI2Matrix* target)
{
    if (!region)
        return -1;
    hi.SchrittTabelle->Reset();
    hi.SchrittTabelle->AddEintrag(0, "Start");
    Summariser summariser;
    const int result = summariser.Pixelzusammenfassung(region, source, target, region->RotOffset);
    hi.SchrittTabelle->AddEintrag(1, "Ende");
    return result < 0 ? result : 0;
}

}  // namespace

int HalmoInterpolationsInterface1::HighframeInterpolationC(int, CBereich_Offset* region, CI2Matrix* source,
                                                           CI2Matrix* target)
{
    return Summarise<HFCreate000>(*this, region, source, target);
}

int HalmoInterpolationsInterface1::HighframeInterpolationC_ICX282AQ_8s(int, CBereich_Offset* region,
                                                                       CI2Matrix* source, CI2Matrix* target)
{
    return Summarise<HFCreate001>(*this, region, source, target);
}

int HalmoInterpolationsInterface1::HighframeInterpolationC_ICX282AQ_2s(int, CBereich_Offset* region,
                                                                       CI2Matrix* source, CI2Matrix* target)
{
    return Summarise<HFCreate002>(*this, region, source, target);
}

int HalmoInterpolationsInterface1::HighframeInterpolationC_ICX285AQ_4s(int, CBereich_Offset* region,
                                                                       CI2Matrix* source, CI2Matrix* target)
{
    return Summarise<HFCreate005>(*this, region, source, target);
}

int HalmoInterpolationsInterface1::HighframeInterpolationC_ICX629CQZ_2_10(int, CBereich_Offset* region,
                                                                          CI2Matrix* source, CI2Matrix* target)
{
    return Summarise<HFCreate007>(*this, region, source, target);
}

int HalmoInterpolationsInterface1::HighframeInterpolationC_ICX629CQZ_4_10(int, CBereich_Offset* region,
                                                                          CI2Matrix* source, CI2Matrix* target)
{
    return Summarise<HFCreate006>(*this, region, source, target);
}

int HalmoInterpolationsInterface1::HighframeInterpolationC_ICX629CQZ_4_20(int, CBereich_Offset* region,
                                                                          CI2Matrix* source, CI2Matrix* target)
{
    return Summarise<HFCreate007>(*this, region, source, target);
}

int HalmoInterpolationsInterface1::HighframeInterpolationC_EOTR_4s(int, CBereich_Offset* region, CI2Matrix* source,
                                                                   CI2Matrix* target)
{
    return Summarise<HFCreate007>(*this, region, source, target);
}

int HalmoInterpolationsInterface1::HighframeInterpolationC_EOTR_4s1(int, CBereich_Offset* region, CI2Matrix* source,
                                                                    CI2Matrix* target)
{
    return Summarise<HFCreate003>(*this, region, source, target);
}

int HalmoInterpolationsInterface1::HighframeInterpolationC_ICX629CQZ_pur(int, CBereich_Offset* region,
                                                                         CI2Matrix* source, CI2Matrix* target)
{
    return Summarise<HFCreate008>(*this, region, source, target);
}

// The highframe demosaic of a region without its border: the object of the
// id, chosen by the period that the mode's operation last wrote into the
// family's objects, demosaics the region; 0, or -1 when the object refused
// its arguments without writing.
namespace {

constexpr int kPlainPeriod = 12;

int CoreResult(int interpolated)
{
    return interpolated < 0 ? interpolated : 0;
}

}  // namespace

int HalmoInterpolationsInterface1::HighframeInterpolation1OhneRand(int id, CBereich_Offset* region, CI2Matrix* raw,
                                                                   CI2Matrix* r, CI2Matrix* g, CI2Matrix* b)
{
    HFFarbinterpolationA000* object = &HFA003;
    switch (id) {
    case 3002:
        object = HFA001.Periode == kPlainPeriod ? static_cast<HFFarbinterpolationA000*>(&HF001) : &HFA001;
        break;
    case 3003:
        object = &HFA001;
        break;
    case 3004:
        object = &HFA002;
        break;
    default:
        break;
    }
    return RunGuarded(OperationLaeuft, [&] { return CoreResult(object->Interpolate(region, raw, r, g, b)); });
}

int HalmoInterpolationsInterface1::HighframeInterpolation2OhneRand(int id, CBereich_Offset* region, CI2Matrix* raw,
                                                                   CI2Matrix* r, CI2Matrix* g, CI2Matrix* b)
{
    HFFarbinterpolationA000* object = &HFB008;
    switch (id) {
    case 3008:
        object = HFB001.Periode == kPlainPeriod ? static_cast<HFFarbinterpolationA000*>(&HF007) : &HFB001;
        break;
    case 3009:
        object = &HFB001;
        break;
    case 3010:
        object = &HFB002;
        break;
    case 3011:
        object = &HFB004;
        break;
    case 3012:
        object = &HFB006;
        break;
    case 3013:
        object = &HFB007;
        break;
    default:
        break;
    }
    return RunGuarded(OperationLaeuft, [&] { return CoreResult(object->Interpolate(region, raw, r, g, b)); });
}

int HalmoInterpolationsInterface1::HighframeInterpolationGrau2OhneRand(int, CBereich_Offset* region, CI2Matrix* raw,
                                                                       CI2Matrix* plane)
{
    return RunGuarded(OperationLaeuft, [&] { return CoreResult(HFB001.InterpolateGrau(region, raw, plane)); });
}
