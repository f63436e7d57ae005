// Operations of the interpolation interface whose algorithms are not in the
// library yet. Each returns kOperationNotBuilt, the way the interface returns
// every code an algorithm throws; the variant holders throw it, as they throw
// their other codes.
#include "DarkroomPending.h"
#include "HalmoInterpolationsInterface1.h"

int HalmoInterpolationsInterface1::BlinkerSuchenUndKorrigieren(int, CI2Matrix*, CI2Matrix*)
{
    return kOperationNotBuilt;
}

int HalmoInterpolationsInterface1::BlinkerSuchen4Shot(int, CI2Matrix*, CI2Matrix*, CI2Matrix*, CBlemishPixel2*)
{
    return kOperationNotBuilt;
}

int HalmoInterpolationsInterface1::BlinkerSuchen4Shot(int, CBereich*, CI2Matrix*, CI2Matrix*, CI2Matrix*,
                                                      CBlemishPixel2*)
{
    return kOperationNotBuilt;
}

int HalmoInterpolationsInterface1::BlinkerSuchen4Shot(int, CI2Matrix*, CI2Matrix*, CI2Matrix*, CI2Matrix*)
{
    return kOperationNotBuilt;
}

int HalmoInterpolationsInterface1::BlinkerSuchen4Shot(int, CBereich*, CI2Matrix*, CI2Matrix*, CI2Matrix*, CI2Matrix*)
{
    return kOperationNotBuilt;
}

int HalmoInterpolationsInterface1::RauschBlinkerMarkieren(int, CI2Matrix*, CI4Matrix*)
{
    return kOperationNotBuilt;
}

int HalmoInterpolationsInterface1::RauschBlinkerMarkieren(int, CI2Matrix*, CI2Matrix*, CI4Matrix*)
{
    return kOperationNotBuilt;
}

int HalmoInterpolationsInterface1::RauschBlinkerKorrigieren(int, CI2Matrix*, CI4Matrix*)
{
    return kOperationNotBuilt;
}

int HalmoInterpolationsInterface1::BlemishNLPSuchen(int, int, CI2Matrix**, int*, CBlemishPixel2*)
{
    return kOperationNotBuilt;
}

int HalmoInterpolationsInterface1::BlemishKorrekturSpalte(int, int, int, CI2Matrix*, CBlemishPixel2*)
{
    return kOperationNotBuilt;
}

int HalmoInterpolationsInterface1::BlemishKorrekturSpalte2(int, int, int, CI2Matrix*, CBlemishPixel2*)
{
    return kOperationNotBuilt;
}

int HalmoInterpolationsInterface1::RGBBlemishKorrektur(int, CI2Matrix*, CI2Matrix*, CI2Matrix*, CBlemishPixel2*)
{
    return kOperationNotBuilt;
}

int HalmoInterpolationsInterface1::RGBBlemishKorrektur(int, int, CI2Matrix*, CI2Matrix*, CI2Matrix*, CBlemishPixel2*)
{
    return kOperationNotBuilt;
}

int HalmoInterpolationsInterface1::BayermaskenInterpolationPlus(int, CI2Matrix*, C3I2Matrizen*)
{
    return kOperationNotBuilt;
}

int HalmoInterpolationsInterface1::BayermaskenInterpolationPlus(int, CI2Matrix*, C3I1Matrix*)
{
    return kOperationNotBuilt;
}


int HalmoInterpolationsInterface1::GetMaxBMIPlusRand(int)
{
    return kOperationNotBuilt;
}

int HalmoInterpolationsInterface1::HighframeInterpolationC(int, CBereich_Offset*, CI2Matrix*, CI2Matrix*)
{
    return kOperationNotBuilt;
}

int HalmoInterpolationsInterface1::HighframeInterpolationC_ICX282AQ_8s(int, CBereich_Offset*, CI2Matrix*, CI2Matrix*)
{
    return kOperationNotBuilt;
}

int HalmoInterpolationsInterface1::HighframeInterpolationC_ICX282AQ_2s(int, CBereich_Offset*, CI2Matrix*, CI2Matrix*)
{
    return kOperationNotBuilt;
}

int HalmoInterpolationsInterface1::HighframeInterpolationC_ICX285AQ_4s(int, CBereich_Offset*, CI2Matrix*, CI2Matrix*)
{
    return kOperationNotBuilt;
}

int HalmoInterpolationsInterface1::HighframeInterpolationC_ICX629CQZ_2_10(int, CBereich_Offset*, CI2Matrix*, CI2Matrix*)
{
    return kOperationNotBuilt;
}

int HalmoInterpolationsInterface1::HighframeInterpolationC_ICX629CQZ_4_10(int, CBereich_Offset*, CI2Matrix*, CI2Matrix*)
{
    return kOperationNotBuilt;
}

int HalmoInterpolationsInterface1::HighframeInterpolationC_ICX629CQZ_4_20(int, CBereich_Offset*, CI2Matrix*, CI2Matrix*)
{
    return kOperationNotBuilt;
}

int HalmoInterpolationsInterface1::HighframeInterpolationC_EOTR_4s(int, CBereich_Offset*, CI2Matrix*, CI2Matrix*)
{
    return kOperationNotBuilt;
}

int HalmoInterpolationsInterface1::HighframeInterpolationC_EOTR_4s1(int, CBereich_Offset*, CI2Matrix*, CI2Matrix*)
{
    return kOperationNotBuilt;
}

int HalmoInterpolationsInterface1::HighframeInterpolationC_ICX629CQZ_pur(int, CBereich_Offset*, CI2Matrix*, CI2Matrix*)
{
    return kOperationNotBuilt;
}

int HalmoInterpolationsInterface1::HighframeInterpolation1(int, CBereich_Offset*, CI2Matrix*, CI2Matrix*, CI2Matrix*,
                                                           CI2Matrix*)
{
    return kOperationNotBuilt;
}

int HalmoInterpolationsInterface1::HighframeInterpolation1_ICX282AQ_8s(int, CBereich_Offset*, CI2Matrix*, CI2Matrix*,
                                                                       CI2Matrix*, CI2Matrix*)
{
    return kOperationNotBuilt;
}

int HalmoInterpolationsInterface1::HighframeInterpolation1_ICX282AQ_2s(int, CBereich_Offset*, CI2Matrix*, CI2Matrix*,
                                                                       CI2Matrix*, CI2Matrix*)
{
    return kOperationNotBuilt;
}

int HalmoInterpolationsInterface1::HighframeInterpolation1_ICX285AQ_4s(int, CBereich_Offset*, CI2Matrix*, CI2Matrix*,
                                                                       CI2Matrix*, CI2Matrix*)
{
    return kOperationNotBuilt;
}

int HalmoInterpolationsInterface1::HighframeInterpolation1_ICX629CQZ_2_10(int, CBereich_Offset*, CI2Matrix*,
                                                                          CI2Matrix*, CI2Matrix*, CI2Matrix*)
{
    return kOperationNotBuilt;
}

int HalmoInterpolationsInterface1::HighframeInterpolation1_ICX629CQZ_4_10(int, CBereich_Offset*, CI2Matrix*,
                                                                          CI2Matrix*, CI2Matrix*, CI2Matrix*)
{
    return kOperationNotBuilt;
}

int HalmoInterpolationsInterface1::HighframeInterpolation1_ICX629CQZ_4_20(int, CBereich_Offset*, CI2Matrix*,
                                                                          CI2Matrix*, CI2Matrix*, CI2Matrix*)
{
    return kOperationNotBuilt;
}

int HalmoInterpolationsInterface1::HighframeInterpolation2(int, CBereich_Offset*, CI2Matrix*, CI2Matrix*, CI2Matrix*,
                                                           CI2Matrix*)
{
    return kOperationNotBuilt;
}

int HalmoInterpolationsInterface1::HighframeInterpolation2_ICX282AQ_8s(int, CBereich_Offset*, CI2Matrix*, CI2Matrix*,
                                                                       CI2Matrix*, CI2Matrix*)
{
    return kOperationNotBuilt;
}

int HalmoInterpolationsInterface1::HighframeInterpolation2_ICX282AQ_2s(int, CBereich_Offset*, CI2Matrix*, CI2Matrix*,
                                                                       CI2Matrix*, CI2Matrix*)
{
    return kOperationNotBuilt;
}

int HalmoInterpolationsInterface1::HighframeInterpolation2_ICX285AQ_4s(int, CBereich_Offset*, CI2Matrix*, CI2Matrix*,
                                                                       CI2Matrix*, CI2Matrix*)
{
    return kOperationNotBuilt;
}

int HalmoInterpolationsInterface1::HighframeInterpolation2_ICX629CQZ_2_10(int, CBereich_Offset*, CI2Matrix*,
                                                                          CI2Matrix*, CI2Matrix*, CI2Matrix*)
{
    return kOperationNotBuilt;
}

int HalmoInterpolationsInterface1::HighframeInterpolation2_ICX629CQZ_4_10(int, CBereich_Offset*, CI2Matrix*,
                                                                          CI2Matrix*, CI2Matrix*, CI2Matrix*)
{
    return kOperationNotBuilt;
}

int HalmoInterpolationsInterface1::HighframeInterpolation2_ICX629CQZ_4_20(int, CBereich_Offset*, CI2Matrix*,
                                                                          CI2Matrix*, CI2Matrix*, CI2Matrix*)
{
    return kOperationNotBuilt;
}

int HalmoInterpolationsInterface1::HighframeInterpolationGrau2_ICX285AQ_4s(int, CBereich_Offset*, CI2Matrix*,
                                                                           CI2Matrix*)
{
    return kOperationNotBuilt;
}

int HalmoInterpolationsInterface1::BinningInterpolation(int, int, CI2Matrix*, CI2Matrix*, CI2Matrix*, CI2Matrix*)
{
    return kOperationNotBuilt;
}

int HalmoInterpolationsInterface1::BinningInterpolationOhneSubsampling(int, int, CI2Matrix*, CI2Matrix*, CI2Matrix*,
                                                                       CI2Matrix*)
{
    return kOperationNotBuilt;
}

int HalmoInterpolationsInterface1::BinningReconstruction(int, int, CI2Matrix*, CI2Matrix*)
{
    return kOperationNotBuilt;
}

int HalmoInterpolationsInterface1::BinningCreate(int, CI2Matrix*, CI2Matrix*)
{
    return kOperationNotBuilt;
}

int HalmoInterpolationsInterface1::BinningSubsampling(int, CI2Matrix*, CI2Matrix*)
{
    return kOperationNotBuilt;
}

int HalmoInterpolationsInterface1::BinningActivateBlemishKorrektur(CBlemishPixel2*)
{
    return kOperationNotBuilt;
}

int HalmoInterpolationsInterface1::SiebMoireFilter(int, CBereich_Offset*, CI2Matrix*, CI2Matrix*, CI2Matrix*,
                                                   CI2Matrix*, CI2Matrix*, CI2Matrix*)
{
    return kOperationNotBuilt;
}

int HalmoInterpolationsInterface1::BandpassMoireFilter(int, CBereich_Offset*, CI2Matrix*, CI2Matrix*, CI2Matrix*,
                                                       CI2Matrix*, CI2Matrix*, CI2Matrix*)
{
    return kOperationNotBuilt;
}

int HalmoInterpolationsInterface1::SigmaMoireFilter(int, CI2Matrix*, CI2Matrix*, CI2Matrix*, CI2Matrix*, CI2Matrix*,
                                                    CI2Matrix*)
{
    return kOperationNotBuilt;
}

int HalmoInterpolationsInterface1::FarbtonGlaettung(int, CI2Matrix*, CI2Matrix*, CI2Matrix*, CI2Matrix*, CI2Matrix*,
                                                    CI2Matrix*)
{
    return kOperationNotBuilt;
}

int HalmoInterpolationsInterface1::VerzeichnungsKorrektur(int, CI2Matrix*, CI2Matrix*, CI2Matrix*, CI2Matrix*,
                                                          CI2Matrix*, CI2Matrix*)
{
    return kOperationNotBuilt;
}

int HalmoInterpolationsInterface1::VerzeichnungsKorrektur(int, CI2Matrix*, CI2Matrix*, CI2Matrix*)
{
    return kOperationNotBuilt;
}







int HalmoInterpolationsInterface1::HighframeInterpolation1OhneRand(int, CBereich_Offset*, CI2Matrix*, CI2Matrix*,
                                                                   CI2Matrix*, CI2Matrix*)
{
    return kOperationNotBuilt;
}

int HalmoInterpolationsInterface1::HighframeInterpolation1MitRand(int, CBereich_Offset*, CI2Matrix*, CI2Matrix*,
                                                                  CI2Matrix*, CI2Matrix*)
{
    return kOperationNotBuilt;
}

int HalmoInterpolationsInterface1::HighframeInterpolation1Rand(int, int, CBereich_Offset*, CI2Matrix*, CI2Matrix*,
                                                               CI2Matrix*, CI2Matrix*)
{
    return kOperationNotBuilt;
}

int HalmoInterpolationsInterface1::HighframeInterpolation2OhneRand(int, CBereich_Offset*, CI2Matrix*, CI2Matrix*,
                                                                   CI2Matrix*, CI2Matrix*)
{
    return kOperationNotBuilt;
}

int HalmoInterpolationsInterface1::HighframeInterpolation2MitRand(int, CBereich_Offset*, CI2Matrix*, CI2Matrix*,
                                                                  CI2Matrix*, CI2Matrix*)
{
    return kOperationNotBuilt;
}

int HalmoInterpolationsInterface1::HighframeInterpolation2Rand(int, int, CBereich_Offset*, CI2Matrix*, CI2Matrix*,
                                                               CI2Matrix*, CI2Matrix*)
{
    return kOperationNotBuilt;
}

int HalmoInterpolationsInterface1::HighframeInterpolation2xOhneRand(int, CBereich_Offset*, CI2Matrix*, CI2Matrix*,
                                                                    CI2Matrix*, CI2Matrix*)
{
    return kOperationNotBuilt;
}

int HalmoInterpolationsInterface1::HighframeInterpolation2xMitRand(int, CBereich_Offset*, CI2Matrix*, CI2Matrix*,
                                                                   CI2Matrix*, CI2Matrix*)
{
    return kOperationNotBuilt;
}

int HalmoInterpolationsInterface1::HighframeInterpolation2xRand(int, int, CBereich_Offset*, CI2Matrix*, CI2Matrix*,
                                                                CI2Matrix*, CI2Matrix*)
{
    return kOperationNotBuilt;
}

int HalmoInterpolationsInterface1::HighframeInterpolationGrau2OhneRand(int, CBereich_Offset*, CI2Matrix*, CI2Matrix*)
{
    return kOperationNotBuilt;
}

int HalmoInterpolationsInterface1::HighframeInterpolationGrau2MitRand(int, CBereich_Offset*, CI2Matrix*, CI2Matrix*)
{
    return kOperationNotBuilt;
}

int HalmoInterpolationsInterface1::HighframeInterpolationGrau2Rand(int, int, CBereich_Offset*, CI2Matrix*, CI2Matrix*)
{
    return kOperationNotBuilt;
}

int HalmoInterpolationsInterface1::CreateAntiMoireBildStrukturen(CBereich_Offset*, CI2Matrix*)
{
    return kOperationNotBuilt;
}

int HalmoInterpolationsInterface1::DeleteAntiMoireBildStrukturen()
{
    return kOperationNotBuilt;
}

int HalmoInterpolationsInterface1::AddSiebMoireZeittabelle(CTimeTable*)
{
    return kOperationNotBuilt;
}





