// Implementation of the anti-moire interface: one object of each moire
// filter, sharing one progress monitor (abort code 5), and the stored
// vectors of the sigma and mask blocks.
#pragma once

#include "AblaufUeberwachung.h"
#include "HalmoAntiMoireInterface.h"
#include "MaskMoireFilter.h"
#include "SigmaMoireFilter.h"

#include <memory>

class DARKROOM_EXPORT HalmoAntiMoireInterface1 : public HalmoAntiMoireInterface
{
public:
    static constexpr int kAbortCode = 5;
    static constexpr int kVectorLength = 20;

    HalmoAntiMoireInterface1();
    ~HalmoAntiMoireInterface1() override;
    HalmoAntiMoireInterface1(const HalmoAntiMoireInterface1&) = delete;
    HalmoAntiMoireInterface1& operator=(const HalmoAntiMoireInterface1&) = delete;

    int GetVersion(int& major, int& minor, int& revision) override;
    int GetLastError() override;
    int SetParameter(int id, int* ints, double* doubles) override;
    int GetParameter(int id, int* ints, double* doubles) override;
    int SetParameter(int id, void** pointers) override;
    int GetParameter(int id, void** pointers) override;
    int GetParameterLen(int id, int& ints, int& doubles) override;
    int SigmaMoireFilter(int id, CI2Matrix* inRed, CI2Matrix* inGreen, CI2Matrix* inBlue, CI2Matrix* outRed,
                         CI2Matrix* outGreen, CI2Matrix* outBlue) override;
    int MaskMoireFilter(int id, CI1Matrix* mask, CI2Matrix* inRed, CI2Matrix* inGreen, CI2Matrix* inBlue,
                        CI2Matrix* outRed, CI2Matrix* outGreen, CI2Matrix* outBlue) override;
    int MaskMoireFilter(int id, CI1Matrix* mask, CI1Matrix* inRed, CI1Matrix* inGreen, CI1Matrix* inBlue,
                        CI1Matrix* outRed, CI1Matrix* outGreen, CI1Matrix* outBlue) override;
    int MaskMoireFilter(int id, int width, CI1Matrix* mask, CI1Matrix* rgbIn, CI1Matrix* rgbOut) override;
    CTimeTable* GetZeittabelle(int id) override;

    SigmaMoireFilter003 Sigma003;
    SigmaMoireFilter004 Sigma004;
    MaskMoireFilter000 Mask;
    int SigmaInts[kVectorLength] = {};
    double SigmaDoubles[kVectorLength] = {};
    int MaskInts[kVectorLength] = {};
    double MaskDoubles[kVectorLength] = {};
    int MaxGrau;
    AblaufUeberwachung Ueberwachung;

private:
    std::unique_ptr<CTimeTable> OwnTable;
};
