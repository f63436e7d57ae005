#include "CNoisefilter.h"

CNoisefilterHALMO::CNoisefilterHALMO()
    : MaxGrau(0), KantenFaktor(0.01), KernGroesse(5), LutTyp(false), LutWert(0.05)
{
}

CNoisefilterHALMO::~CNoisefilterHALMO() = default;

void CNoisefilterHALMO::SetParameter(int maxGrey, double edgeFactor, int kernelSize, bool lutType, double lutValue)
{
    MaxGrau = maxGrey;
    KantenFaktor = edgeFactor;
    KernGroesse = kernelSize;
    LutTyp = lutType;
    LutWert = lutValue;
}

void CNoisefilterHALMO::GetParameter(int* maxGrey, double* edgeFactor, int* kernelSize, bool* lutType,
                                     double* lutValue)
{
    *maxGrey = MaxGrau;
    *edgeFactor = KantenFaktor;
    *kernelSize = KernGroesse;
    *lutType = LutTyp;
    *lutValue = LutWert;
}

CNoisefilterSUSAN::CNoisefilterSUSAN() : MaxGrau(0x3fff), Modus(1), Schwelle(350.0), MaskenModus(3) {}

CNoisefilterSUSAN::~CNoisefilterSUSAN() = default;

void CNoisefilterSUSAN::SetParameter(int maxGrey, int mode, double threshold, int maskMode)
{
    MaxGrau = maxGrey;
    Modus = mode;
    Schwelle = threshold;
    MaskenModus = maskMode;
}

void CNoisefilterSUSAN::GetParameter(int* maxGrey, int* mode, double* threshold, int* maskMode)
{
    *maxGrey = MaxGrau;
    *mode = Modus;
    *threshold = Schwelle;
    *maskMode = MaskenModus;
}
