// Base of the D-series demosaic variants. The interface holds one variant of
// the series: it attaches its progress monitor, writes the max grey value,
// hands over the demosaic block, and asks the variant for its border width,
// its progress units and its timing table.
//
// BMFarbinterpolationD000 is the frame every D-series variant shares: the
// region and planes of the running call, the work area (the cells the
// running pass walks, aligned to red sites and shrunk pass by pass), the
// per-pass borders and progress intervals, the clamping limits and one
// timing entry per pass.
#pragma once

#include "MemberAlgorithm.h"

class CBereich_Offset;
class CI2Matrix;

class DARKROOM_EXPORT BMFarbinterpolationD000 : public MemberAlgorithm
{
public:
    static constexpr int kMaxPasses = 40;

    BMFarbinterpolationD000();
    ~BMFarbinterpolationD000() override;

    // Demosaics the region of the raw mosaic into red, green and blue
    // planes addressed relative to the region; 0 or an error code.
    virtual int Interpolate(CBereich_Offset* region, CI2Matrix* raw, CI2Matrix* red, CI2Matrix* green,
                            CI2Matrix* blue) = 0;
    // Geometry and work area of the stored region and planes. Returns 0.
    virtual int ParameterInitUndCheck();
    virtual int ParameterExit();
    // Shrinks the work area by the running pass's border. Returns 1.
    virtual int UpdateArbeitsbereich();
    // One timing entry "<label> : rows columns 0 0". Returns 1.
    virtual int UpdateZeitTabelle(const char* label);
    // Border width the variant needs around a region.
    virtual int GetMaxRand();
    // Progress units a run over the region of the image reports.
    virtual int GetMaxSendCount(CBereich_Offset* region, CI2Matrix* image);
    // The frame takes no parameters. Return 1.
    int SetParameter(int* ints, double* doubles) override;
    int GetParameter(int* ints, double* doubles) override;

protected:
    // Work area of the stored region on the stored mosaic.
    void ComputeWorkArea();

    CBereich_Offset* Region = nullptr;
    CI2Matrix* Mosaic = nullptr;
    CI2Matrix* RotBild = nullptr;
    CI2Matrix* GruenBild = nullptr;
    CI2Matrix* BlauBild = nullptr;
    int PassCount = 0;
    int PassIndex = -1;
    int PassBorder[kMaxPasses] = {};
    int PassSendInterval[kMaxPasses] = {};
    int MosaicRows = 0;
    int MosaicColumns = 0;
    int TwiceMosaicRows = 0;
    int TwiceMosaicColumns = 0;
    int WorkRow = 0;
    int WorkColumn = 0;
    int WorkRows = 0;
    int WorkColumns = 0;
    int OutRows = 0;
    int OutColumns = 0;
    int TwiceOutRows = 0;
    int TwiceOutColumns = 0;
    int ThriceOutColumns = 0;
    int OutWorkRow = 0;
    int OutWorkColumn = 0;
    int OutWorkRows = 0;
    int OutWorkColumns = 0;
    int MinOutput = 1;
    int TimeEntry = 0;
};
