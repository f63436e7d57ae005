// The application core's handle on taking pictures with a tethered back,
// and the receiver of what a capture reports.
#pragma once

#include "HCExport.h"
#include "HCRecords.h"
#include "TKPath.h"
#include "TKString.h"

class HC_EXPORT HCCaptureCallbackIF {
public:
    // The capture object is going; nothing more is reported.
    virtual void CaptureDestroyed() = 0;
    // A frame, correction or hand-over report: status, progress and total.
    virtual void ImageReady(const HCImageContext_v1& context, unsigned int status, unsigned int progress,
                            unsigned int total) = 0;
    // A user shading was saved (1) or not (0).
    virtual void UserShadingReady(const HCImageContext_v1& context, int success) = 0;
    virtual ~HCCaptureCallbackIF() noexcept(false);
};

class HC_EXPORT HCCaptureIF {
public:
    virtual HCCaptureCallbackIF* GetCallback() = 0;
    // Answers the previous callback.
    virtual HCCaptureCallbackIF* SetCallback(HCCaptureCallbackIF* callback) = 0;
    virtual void EnableAcquisition() = 0;
    virtual void DisableAcquisition() = 0;
    virtual void Capture() = 0;
    virtual void AbortAcquisition() = 0;
    virtual void StopAcquisition() = 0;
    virtual void RestartAcquisition() = 0;
    virtual void StopCorrection() = 0;
    virtual void RestartCorrection() = 0;
    virtual bool AbortCorrection(const HCImageContext_v1& context) = 0;
    virtual bool AbortCorrection(bool wait) = 0;
    // Makes a shading file at `path` from the white exposure in `buffer`,
    // which receives the result.
    virtual void CreateUserShading(HCImageContext_v1& context, HCBuffer& buffer, const TKPath& path) = 0;
    virtual void AbortUserShading() = 0;
    virtual TKPath GetUserShading() const = 0;
    virtual void SetUserShading(TKPath path) = 0;
    virtual void SetFactoryShading() = 0;
    // Each answers the switch's previous value.
    virtual int EnableShading() = 0;
    virtual int DisableShading() = 0;
    virtual int IsShadingEnabled() const = 0;
    virtual UInt32 GetAcquisitionMode() const = 0;
    virtual void SetAcquisitionMode(UInt32 mode) = 0;
    virtual void GetImageInfoForAcquisitionMode(UInt32 mode, HCImageInfo_v1& info) const = 0;
    virtual UInt32 GetNumAcquisitionModes() const = 0;
    virtual UInt32 GetAcquisitionModeByIndex(UInt32 index, TKString& name) const = 0;
    virtual bool IsVozodBack() const = 0;
    virtual ~HCCaptureIF() noexcept(false);
};
