// The two noise filters that the interpolation interface keeps, with their
// own parameter calls.
#pragma once

#include "DarkroomExport.h"

// Edge-preserving filter: max grey (no filtering while it is 0), edge factor,
// kernel size, look-up-table type and look-up-table value.
class DARKROOM_EXPORT CNoisefilterHALMO
{
public:
    CNoisefilterHALMO();
    virtual ~CNoisefilterHALMO();

    void SetParameter(int maxGrey, double edgeFactor, int kernelSize, bool lutType, double lutValue);
    void GetParameter(int* maxGrey, double* edgeFactor, int* kernelSize, bool* lutType, double* lutValue);

    int MaxGrau;
    double KantenFaktor;
    int KernGroesse;
    bool LutTyp;
    double LutWert;
};

// SUSAN filter: max grey, mode, brightness threshold and mask mode.
class DARKROOM_EXPORT CNoisefilterSUSAN
{
public:
    CNoisefilterSUSAN();
    virtual ~CNoisefilterSUSAN();

    void SetParameter(int maxGrey, int mode, double threshold, int maskMode);
    void GetParameter(int* maxGrey, int* mode, double* threshold, int* maskMode);

    int MaxGrau;
    int Modus;
    double Schwelle;
    int MaskenModus;
};
