// The anti-moire facades: the sigma and the mask moire filters of the
// anti-moire interface on plain caller buffers, after the pattern of the
// interpolation facades (CCAP_Interface) with a root of their own.
// CCAMA_Interface is the base (max grey, the interface given or created and
// owned, version, progress setters, block 1999) and also used bare to read
// the version. Their own operations report success with 1; the Filter
// operations return the interface's result (0 success, 5 an abort by the
// progress callback), -1 with no interface, and kFacadeInvalidArguments
// (-3), before anything is written, for buffers that are missing, sizes
// below 1 or buffers that share pixels.
#pragma once

#include "BayerMatrix.h"
#include "DarkroomExport.h"

class HalmoAntiMoireInterface;

class DARKROOM_EXPORT CCAMA_Interface
{
public:
    explicit CCAMA_Interface(HalmoAntiMoireInterface* interface);
    virtual ~CCAMA_Interface();
    CCAMA_Interface(const CCAMA_Interface&) = delete;
    CCAMA_Interface& operator=(const CCAMA_Interface&) = delete;

    // 1.1.5; returns 1.
    virtual int GetVersion(int& major, int& minor, int& build);
    // Returns 1.
    virtual int GetLastError();
    virtual int SetProgressFunction(void* callback, int interval);
    virtual int SetProgressFunction_mC(void* callback, int interval, unsigned long context);
    // Block 1999 int 0 from or to max grey; 1, or -1 with no interface.
    virtual int UpdateParameterFromInterface();
    virtual int UpdateParameterToInterface();

    int MaxGrey;
    HalmoAntiMoireInterface* Interface;
    bool OwnsInterface;
};
