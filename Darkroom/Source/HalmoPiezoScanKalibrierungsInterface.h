// The piezo-scan interface: the one door to the scan algorithms. It measures
// the shift between the shots of a micro-scan, corrects piezo positions, and
// assembles, completes, balances, filters and outputs multi-shot images.
// Every working operation takes an algorithm number that selects its variant
// and returns 0, -1 for arguments the variant refuses, or the int an
// algorithm threw (2 memory, 5 aborted by the progress callback, 9 too few
// edge pixels or a degenerate fit). Parameter blocks: 1003 the progress
// report interval, 1999 the maximum sample value, 11001
// "ID_PIEZO_SCAN_KALIB_PRM" (7 ints, 4 doubles), 15001 "ID_SCAN_ASSEMBLE_PRM"
// (threshold shift and filter shift); pointer ids 1002 to 1006 carry the
// progress callbacks. Blocks are filed as process-parameter records under
// (7, block id, number).
//
// Other deliverables are built against this declaration, so the order of the
// operations is fixed.
#pragma once

#include "AssembleScanParameter.h"
#include "BayerMatrix.h"
#include "DarkroomExport.h"
#include "PiezoScanParameter.h"

class CTimeTable;
class HalmoInterpolationsInterface;
class ProzessPrmListe;

class DARKROOM_EXPORT HalmoPiezoScanKalibrierungsInterface
{
public:
    virtual ~HalmoPiezoScanKalibrierungsInterface();

    virtual int GetVersion(int& major, int& minor, int& build) = 0;
    virtual int GetLastError() = 0;
    virtual int SetParameter(int id, int* ints, double* doubles) = 0;
    virtual int GetParameter(int id, int* ints, double* doubles) = 0;
    virtual int SetParameter(int id, void** pointers) = 0;
    virtual int GetParameter(int id, void** pointers) = 0;
    virtual int GetParameterLen(int id, int& ints, int& doubles) = 0;
    // The block's name with its terminator; the buffer holds 24 bytes.
    virtual int GetParameterName(int id, char* name) = 0;
    virtual int WriteParameterToProzessPrm(ProzessPrmListe* list, int number) = 0;
    virtual int ReadParameterFromProzessPrm(ProzessPrmListe* list, int number) = 0;
    virtual int WriteParameterToProzessPrm(int id, int number, ProzessPrmListe* list) = 0;
    virtual int ReadParameterFromProzessPrm(int id, int number, ProzessPrmListe* list) = 0;
    virtual int DeleteParameterFromProzessPrm(int id, int number, ProzessPrmListe* list) = 0;
    virtual int GetParameterNummernFromProzessPrm(int id, int max, int& count, int* numbers,
                                                  ProzessPrmListe* list) = 0;

    // Measures the pixel positions of nx x ny shots and corrects their piezo
    // values: target holds the nominal piezo values and wanted positions
    // and receives the corrected piezo values, current the measured
    // positions, means each shot's mean grey value (11002 to 11004).
    virtual int PositionsKorrektur(int id, CBereich_Offset* region, int nx, int ny, CI2Matrix* shots,
                                   PiezoPxlPos* target, PiezoPxlPos* current, double* means) = 0;
    virtual int DistanceMeasure(int id, CBereich_Offset* region, CI2Matrix* a, CI2Matrix* b, double& dx,
                                double& dy) = 0;
    // Placement of one shot (15002 ... 15004 for the red-anchored forms).
    virtual int AssembleStep(int id, int rotOffset, RGBRotPosition* position, CI2Matrix* shot, CI2Matrix* r,
                             CI2Matrix* g, CI2Matrix* b) = 0;
    virtual int AssembleStep(int id, int rotOffset, RGBScanPosition* position, CI2Matrix* shot, CI2Matrix* r,
                             CI2Matrix* g, CI2Matrix* b) = 0;
    virtual int AssembleStep(int id, int rotOffset, RGBScanPosition* position, CI2Matrix* shot, CI2Matrix* r,
                             CI2Matrix* g1, CI2Matrix* g2, CI2Matrix* b) = 0;
    virtual int AssembleStep(int id, int rotOffset, RGBScanPosition* position, CI2Matrix* shot, CI2Matrix* r,
                             CI2Matrix* g1, CI2Matrix* g2, CI2Matrix* b, int threshold, CI2Matrix* counts) = 0;
    // Border completion: 15002 one-pixel offsets, others half a step.
    virtual int CompleteAssemble(int id, int rotOffset, RGBScanPosition* position, CI2Matrix* r, CI2Matrix* g1,
                                 CI2Matrix* g2, CI2Matrix* b) = 0;
    // Per-phase means of samples in low ... level - 1.
    virtual int EvaluateScanStatistik(int id, RGBScanPosition* position, CBereich_Offset* region, CI2Matrix* r,
                                      CI2Matrix* g1, CI2Matrix* g2, CI2Matrix* b, int low, int level, int count,
                                      double* meanR, double* meanG1, double* meanG2, double* meanB) = 0;
    // Statistics, gains and the in-place balance of the four planes.
    virtual int ScanBalance(int id, RGBScanPosition* position, int black, int level, CI2Matrix* r, CI2Matrix* g1,
                            CI2Matrix* g2, CI2Matrix* b) = 0;
    virtual int ScanFilter(int id, CBereich* region, int level, CI2Matrix* r, CI2Matrix* g1, CI2Matrix* g2,
                           CI2Matrix* b, CI2Matrix* outR, CI2Matrix* outG, CI2Matrix* outB) = 0;
    virtual int ScanOut(int id, CBereich* region, int level, CI2Matrix* r, CI2Matrix* g1, CI2Matrix* g2,
                        CI2Matrix* b, CI2Matrix* outR, CI2Matrix* outG, CI2Matrix* outB) = 0;
    virtual int ScanFilter(int id, CBereich* region, int level, CI2Matrix* r, CI2Matrix* g1, CI2Matrix* g2,
                           CI2Matrix* b) = 0;
    virtual int ScanOut(int id, CBereich* region, int level, CI2Matrix* r, CI2Matrix* g1, CI2Matrix* g2,
                        CI2Matrix* b) = 0;
    // The time table of the measurement an id selects, else the interface's.
    virtual CTimeTable* GetZeittabelle(int id) = 0;
};

// A new interface over the interpolation interface (null: one of its own).
DARKROOM_EXPORT HalmoPiezoScanKalibrierungsInterface* CreateHalmoPiezoScanKalibrierungsInterface(
    HalmoInterpolationsInterface* interpolation);
