// The application core's handle on one live detail (a sensor rectangle read
// out repeatedly for focusing), and the receiver of its frames.
#pragma once

#include "HCExport.h"
#include "HCRecords.h"

class HC_EXPORT HCDetailCallbackIF {
public:
    // One detail frame; the words mean what they mean for a live frame.
    virtual int ImageReady(int status, int progress, int total, const HCRawImage_v1& image) = 0;
    virtual ~HCDetailCallbackIF() noexcept(false);
};

class HC_EXPORT HCDetailIF {
public:
    // Removes the detail from its live object, which releases it.
    virtual void Destroy() = 0;
    // Answers the previous callback.
    virtual HCDetailCallbackIF* SetCallback(HCDetailCallbackIF* callback) = 0;
    virtual HCDetailCallbackIF* GetCallback() = 0;
    virtual const HCImageInfo_v1& GetImageInfo() const = 0;
    virtual const HCRect& GetAOI() const = 0;
    virtual void EnableUpdate() = 0;
    virtual void DisableUpdate() = 0;
    virtual bool IsUpdateEnabled() const = 0;
    virtual ~HCDetailIF() noexcept(false);
};
