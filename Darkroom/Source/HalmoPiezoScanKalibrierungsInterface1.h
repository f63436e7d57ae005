// The implementation of the piezo-scan interface: three shift measurements,
// the parameter blocks, a progress monitor and a time table.
#pragma once

#include "AblaufUeberwachung.h"
#include "DistanceScanImage003.h"
#include "DistanceScanImage005.h"
#include "HalmoPiezoScanKalibrierungsInterface.h"

#include <memory>

class DARKROOM_EXPORT HalmoPiezoScanKalibrierungsInterface1 : public HalmoPiezoScanKalibrierungsInterface
{
public:
    static constexpr int kIntervalId = 1003;
    static constexpr int kMaxGreyId = 1999;
    static constexpr int kCalibrationId = 11001;
    static constexpr int kAssembleId = 15001;
    static constexpr int kOwnerTag = 7;
    static constexpr int kAbortCode = 5;

    explicit HalmoPiezoScanKalibrierungsInterface1(HalmoInterpolationsInterface* interpolation);
    ~HalmoPiezoScanKalibrierungsInterface1() override;
    HalmoPiezoScanKalibrierungsInterface1(const HalmoPiezoScanKalibrierungsInterface1&) = delete;
    HalmoPiezoScanKalibrierungsInterface1& operator=(const HalmoPiezoScanKalibrierungsInterface1&) = delete;

    int GetVersion(int& major, int& minor, int& build) override;
    int GetLastError() override;
    int SetParameter(int id, int* ints, double* doubles) override;
    int GetParameter(int id, int* ints, double* doubles) override;
    int SetParameter(int id, void** pointers) override;
    int GetParameter(int id, void** pointers) override;
    int GetParameterLen(int id, int& ints, int& doubles) override;
    int GetParameterName(int id, char* name) override;
    int WriteParameterToProzessPrm(ProzessPrmListe* list, int number) override;
    int ReadParameterFromProzessPrm(ProzessPrmListe* list, int number) override;
    int WriteParameterToProzessPrm(int id, int number, ProzessPrmListe* list) override;
    int ReadParameterFromProzessPrm(int id, int number, ProzessPrmListe* list) override;
    int DeleteParameterFromProzessPrm(int id, int number, ProzessPrmListe* list) override;
    int GetParameterNummernFromProzessPrm(int id, int max, int& count, int* numbers, ProzessPrmListe* list) override;

    int PositionsKorrektur(int id, CBereich_Offset* region, int nx, int ny, CI2Matrix* shots, PiezoPxlPos* target,
                           PiezoPxlPos* current, double* means) override;
    int DistanceMeasure(int id, CBereich_Offset* region, CI2Matrix* a, CI2Matrix* b, double& dx,
                        double& dy) override;
    int AssembleStep(int id, int rotOffset, RGBRotPosition* position, CI2Matrix* shot, CI2Matrix* r, CI2Matrix* g,
                     CI2Matrix* b) override;
    int AssembleStep(int id, int rotOffset, RGBScanPosition* position, CI2Matrix* shot, CI2Matrix* r, CI2Matrix* g,
                     CI2Matrix* b) override;
    int AssembleStep(int id, int rotOffset, RGBScanPosition* position, CI2Matrix* shot, CI2Matrix* r, CI2Matrix* g1,
                     CI2Matrix* g2, CI2Matrix* b) override;
    int AssembleStep(int id, int rotOffset, RGBScanPosition* position, CI2Matrix* shot, CI2Matrix* r, CI2Matrix* g1,
                     CI2Matrix* g2, CI2Matrix* b, int threshold, CI2Matrix* counts) override;
    int CompleteAssemble(int id, int rotOffset, RGBScanPosition* position, CI2Matrix* r, CI2Matrix* g1,
                         CI2Matrix* g2, CI2Matrix* b) override;
    int EvaluateScanStatistik(int id, RGBScanPosition* position, CBereich_Offset* region, CI2Matrix* r,
                              CI2Matrix* g1, CI2Matrix* g2, CI2Matrix* b, int low, int level, int count,
                              double* meanR, double* meanG1, double* meanG2, double* meanB) override;
    int ScanBalance(int id, RGBScanPosition* position, int black, int level, CI2Matrix* r, CI2Matrix* g1,
                    CI2Matrix* g2, CI2Matrix* b) override;
    int ScanFilter(int id, CBereich* region, int level, CI2Matrix* r, CI2Matrix* g1, CI2Matrix* g2, CI2Matrix* b,
                   CI2Matrix* outR, CI2Matrix* outG, CI2Matrix* outB) override;
    int ScanOut(int id, CBereich* region, int level, CI2Matrix* r, CI2Matrix* g1, CI2Matrix* g2, CI2Matrix* b,
                CI2Matrix* outR, CI2Matrix* outG, CI2Matrix* outB) override;
    int ScanFilter(int id, CBereich* region, int level, CI2Matrix* r, CI2Matrix* g1, CI2Matrix* g2,
                   CI2Matrix* b) override;
    int ScanOut(int id, CBereich* region, int level, CI2Matrix* r, CI2Matrix* g1, CI2Matrix* g2,
                CI2Matrix* b) override;
    CTimeTable* GetZeittabelle(int id) override;

    // Parks the interpolation interface's progress callback while a scan
    // operation runs, and gives it back.
    virtual int BindeHalmoIP();
    virtual int LoeseHalmoIP();

    std::unique_ptr<DistanceScanImage004> Measurement004;
    std::unique_ptr<DistanceScanImage005> Measurement005;
    std::unique_ptr<DistanceScanImage006> Measurement006;
    int KalibIntPrm[20];
    double KalibDoublePrm[20];
    int AssembleIntPrm[20];
    double AssembleDoublePrm[20];
    int MaxGrey;
    std::unique_ptr<CTimeTable> TimeTable;
    AblaufUeberwachung Monitor;
    HalmoInterpolationsInterface* InterpolationInterface;
    bool OwnsInterpolationInterface;
    void* SavedProgressCallback;

private:
    // The frame of every working operation: the interpolation interface
    // silenced, the monitor reset to total units, work run, a thrown int
    // returned as the result.
    template <typename Work>
    int Run(int total, Work work);
};
