// Holds an object's monitor (a read lock) for a scope; a null object holds
// nothing. The pixmaps, the look-up tables and the operators that read them
// all take their monitor this way.
#pragma once

#include "TKMonitor.h"

class ImgMonitorHold {
public:
    explicit ImgMonitorHold(const TKMonitor& monitor) : ImgMonitorHold(&monitor) {}
    explicit ImgMonitorHold(const TKMonitor* monitor) : mMonitor(monitor)
    {
        if (mMonitor != nullptr)
            mMonitor->ReadLock();
    }
    ~ImgMonitorHold()
    {
        if (mMonitor != nullptr)
            mMonitor->ReadUnlock();
    }
    ImgMonitorHold(const ImgMonitorHold&) = delete;
    ImgMonitorHold& operator=(const ImgMonitorHold&) = delete;

private:
    const TKMonitor* mMonitor;
};
