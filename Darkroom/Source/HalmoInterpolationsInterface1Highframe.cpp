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
