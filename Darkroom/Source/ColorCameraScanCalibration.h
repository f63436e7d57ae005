// The scan facades through which the hardware core reaches the scan
// subsystem: CCSC_Assemble builds a full-colour image from the Bayer shots
// of a 4-, 16- or 36-shot micro-scan capture, CCSC_Piezo runs one step of
// the piezo position calibration of a scanning back and measures the
// distance between two shots. A facade wraps the caller's sample buffers as
// views (rows = height, columns = width; it never copies or frees them),
// pushes its own parameters into its piezo-scan interface before every
// operation and returns what the interface returns (-1 without interface).
//
// Other deliverables are built against this declaration, so the order of the
// operations and fields is fixed.
#pragma once

#include "AssembleScanParameter.h"
#include "BayerMatrix.h"
#include "DarkroomExport.h"

class HalmoInterpolationsInterface;
class HalmoPiezoScanKalibrierungsInterface;

class DARKROOM_EXPORT CCSC_Interface
{
public:
    using ProgressFunction = int (*)(int done, int total);
    using ProgressFunctionWithContext = int (*)(int done, int total, unsigned long context);

    // A null interpolation interface makes the facade create and own one.
    explicit CCSC_Interface(HalmoInterpolationsInterface* interpolation);
    virtual ~CCSC_Interface();
    CCSC_Interface(const CCSC_Interface&) = delete;
    CCSC_Interface& operator=(const CCSC_Interface&) = delete;

    // 1.14.3; returns 1.
    virtual int GetVersion(int& major, int& minor, int& build);
    // Always 1: the facades hold no error state.
    virtual int GetLastError();
    virtual int SetProgressFunction(ProgressFunction callback, int interval);
    virtual int SetProgressFunction_mC(ProgressFunctionWithContext callback, int interval, unsigned long context);
    // MaxGrey from and to the interface (id 1999). 1, or -1 without one.
    virtual int UpdateParameterFromInterface();
    virtual int UpdateParameterToInterface();

    int MaxGrey;
    HalmoInterpolationsInterface* InterpolationInterface;
    bool OwnsInterpolationInterface;
    HalmoPiezoScanKalibrierungsInterface* PiezoScanInterface;
};

class DARKROOM_EXPORT CCSC_Piezo : public CCSC_Interface
{
public:
    // Shots a calibration pass takes at most.
    static constexpr int kMaxShots = 100;

    explicit CCSC_Piezo(HalmoInterpolationsInterface* interpolation);

    // The base, then the calibration block 11001.
    int UpdateParameterFromInterface() override;
    int UpdateParameterToInterface() override;
    // One calibration pass over nx x ny shots (at most 100) of width x
    // height: corrected piezo values (rounded) and measured pixel positions
    // per shot. The interface's result, or -1.
    virtual int CalibrationStep(CBereich_Offset* region, int nx, int ny, int width, int height,
                                unsigned short** shots, int* piezoX, int* piezoY, double* wantedX, double* wantedY,
                                int* correctedPiezoX, int* correctedPiezoY, double* measuredX, double* measuredY);
    // The shift between two shots with the gradient measurement.
    virtual int MeasureImageDistance(CBereich_Offset* region, int width, int height, unsigned short* first,
                                     unsigned short* second, double& dx, double& dy);

    // The calibration block: tolerance, edge minimum, class minimum, spare,
    // calibration variant, smoothing half width, circle method; piezo limits.
    int IntParameter[7];
    double DoubleParameter[4];
};

class DARKROOM_EXPORT CCSC_Assemble : public CCSC_Interface
{
public:
    // Scan phases the statistics accept.
    static constexpr int kMaxPhases = 40;

    explicit CCSC_Assemble(HalmoInterpolationsInterface* interpolation);

    // The base, then the assembly block 15001.
    int UpdateParameterFromInterface() override;
    int UpdateParameterToInterface() override;
    // R, G1 and B (three buffers; G2 keeps its view), R to B, or R to the
    // count plane; every view width x height. Returns 0.
    virtual int SetAssembleMatrizen(int width, int height, unsigned short* r, unsigned short* g1,
                                    unsigned short* b);
    virtual int SetAssembleMatrizen(int width, int height, unsigned short* r, unsigned short* g1,
                                    unsigned short* g2, unsigned short* b);
    virtual int SetAssembleMatrizen(int width, int height, unsigned short* r, unsigned short* g1,
                                    unsigned short* g2, unsigned short* b, unsigned short* counts);
    virtual int GetAssembleMatrizen(int& width, int& height, unsigned short*& r, unsigned short*& g1,
                                    unsigned short*& b);
    virtual int GetAssembleMatrizen(int& width, int& height, unsigned short*& r, unsigned short*& g1,
                                    unsigned short*& g2, unsigned short*& b);
    virtual int GetAssembleMatrizen(int& width, int& height, unsigned short*& r, unsigned short*& g1,
                                    unsigned short*& g2, unsigned short*& b, unsigned short*& counts);
    // Starts an assembly: the red offset, all five planes cleared.
    virtual int InitAssemble(int redOffset);
    // One shot of width x height. Every form keeps the caller's position as
    // ScanPosition, whose steps the balance and completion then use.
    virtual int AssembleStep(RGBRotPosition* position, int width, int height, unsigned short* shot);
    virtual int AssembleStep(RGBScanPosition* position, int width, int height, unsigned short* shot);
    virtual int AssembleStep2(RGBScanPosition* position, int width, int height, unsigned short* shot);
    // The position mirrored to (StepX - 1 - PosX, StepY - 1 - PosY).
    virtual int AssembleStep2i(RGBScanPosition* position, int width, int height, unsigned short* shot);
    // With MaxGrey as threshold of the count plane.
    virtual int AssembleStep3(RGBScanPosition* position, int width, int height, unsigned short* shot);
    // Per-phase means of the four planes (count = phases, at most 40).
    virtual int EvaluateScanStatistik(int count, double* meanR, double* meanG1, double* meanG2, double* meanB);
    virtual int ScanBalance();
    // Completion, then the output (or filter) into three output buffers of
    // width x height, or in place into R, G1 and B; the sum of both results.
    virtual int ScanOutput(CBereich* region, int width, int height, unsigned short* r, unsigned short* g,
                           unsigned short* b);
    virtual int ScanOutputWithFilter(CBereich* region, int width, int height, unsigned short* r, unsigned short* g,
                                     unsigned short* b);
    virtual int ScanOutput(CBereich* region);
    virtual int ScanOutputWithFilter(CBereich* region);

    int RedOffset;
    CI2Matrix ShotMatrix;
    CI2Matrix Plane1;
    CI2Matrix Plane2;
    CI2Matrix Plane3;
    CI2Matrix Plane4;
    CI2Matrix Plane5;
    RGBScanPosition ScanPosition;
    int BlackOffset;
    int AssembleParameter[2];
    int AssembleVariant;
    int OutputVariant;
    int FilterVariant;

private:
    template <typename Step>
    int Assemble(int width, int height, unsigned short* shot, Step step);
    template <typename Output>
    int Complete(Output output);
};
