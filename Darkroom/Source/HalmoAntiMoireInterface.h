// Anti-moire interface: the library's entry point for the two moire filters
// that work on whole RGB images, the sigma moire filter (colour smoothed
// where the local texture strength is even) and the mask moire filter
// (colour smoothed inside a caller's mask). CreateHalmoAntiMoireInterface
// makes the one implementation with the given max grey; the caller deletes
// it through the virtual destructor.
//
// Parameter blocks (int vectors): 1003 int 0 the report period of the
// progress callbacks (at least 1, 100 after construction); 1999 int 0 the
// max grey (passed to the filters only when above 0); 8001 ints 0 and 1 the
// sigma filters' length and threshold (10, 20); 10001 ints 0 and 1 the mask
// filter's length and marking threshold (10, 20). Pointer blocks: 1002 a
// callback int(done, total), 1004 int(done, total, unsigned long) with 1005
// its context, 1006 int(done, total, void*) with its context in element 1; a
// null callback switches callbacks off. Unknown ids are ignored; the
// parameter operations return 0, or -1 for a missing vector.
//
// Runs return the filter's result, or the int that stopped it: 5 when a
// progress callback asked to stop.
#pragma once

#include "BayerMatrix.h"
#include "DarkroomExport.h"

class CTimeTable;

class DARKROOM_EXPORT HalmoAntiMoireInterface
{
public:
    virtual ~HalmoAntiMoireInterface();

    virtual int GetVersion(int& major, int& minor, int& revision) = 0;
    virtual int GetLastError() = 0;
    virtual int SetParameter(int id, int* ints, double* doubles) = 0;
    virtual int GetParameter(int id, int* ints, double* doubles) = 0;
    virtual int SetParameter(int id, void** pointers) = 0;
    virtual int GetParameter(int id, void** pointers) = 0;
    // Ints and doubles of a block: (2, 0) for 8001 and 10001, else (2, 3).
    virtual int GetParameterLen(int id, int& ints, int& doubles) = 0;
    // 8004 the relative sigma change, 8005 and every other id the form that
    // leaves strong sigmas undivided.
    virtual int SigmaMoireFilter(int id, CI2Matrix* inRed, CI2Matrix* inGreen, CI2Matrix* inBlue,
                                 CI2Matrix* outRed, CI2Matrix* outGreen, CI2Matrix* outBlue) = 0;
    // The mask filter on 16-bit planes, on 8-bit planes and on interleaved
    // 8-bit RGB rows of width pixels (every id runs the same filter).
    virtual int MaskMoireFilter(int id, CI1Matrix* mask, CI2Matrix* inRed, CI2Matrix* inGreen, CI2Matrix* inBlue,
                                CI2Matrix* outRed, CI2Matrix* outGreen, CI2Matrix* outBlue) = 0;
    virtual int MaskMoireFilter(int id, CI1Matrix* mask, CI1Matrix* inRed, CI1Matrix* inGreen, CI1Matrix* inBlue,
                                CI1Matrix* outRed, CI1Matrix* outGreen, CI1Matrix* outBlue) = 0;
    virtual int MaskMoireFilter(int id, int width, CI1Matrix* mask, CI1Matrix* rgbIn, CI1Matrix* rgbOut) = 0;
    // The timing table of a filter's last run: 8004, 8005, 10002; every
    // other id an empty table of the interface's own. Owned by the interface.
    virtual CTimeTable* GetZeittabelle(int id) = 0;
};

DARKROOM_EXPORT HalmoAntiMoireInterface* CreateHalmoAntiMoireInterface(int maxGrey);
