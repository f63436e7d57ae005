// The application core's handle on the live view of one camera, and the
// receiver of its frames that the application core implements.
#pragma once

#include "HCExport.h"
#include "HCRecords.h"

class HCDetailIF;

class HC_EXPORT HCLiveCallbackIF {
public:
    // The live object is going; the receiver must drop its pointer.
    virtual void LiveDestroyed() = 0;
    // One live frame: status 512 with progress equal to total is a finished
    // image (512/512 corrected, 100/100 emulated); a status of 0x10000 or
    // more is a failed acquisition with the report's two further words. The
    // record and its data are valid only during the call.
    virtual int ImageReady(int status, int progress, int total, const HCRawImage_v1& image) = 0;
    virtual ~HCLiveCallbackIF() noexcept(false);
};

class HC_EXPORT HCLiveIF {
public:
    enum LiveMode : int { eLiveModeGray = 0, eLiveModeColor = 1 };

    // Waits until no corrected frame is being delivered, then installs the
    // callback (null allowed); answers the callback now installed.
    virtual HCLiveCallbackIF* SetCallback(HCLiveCallbackIF* callback) = 0;
    virtual HCLiveCallbackIF* GetCallback() = 0;
    virtual const HCImageInfo_v1& GetImageInfo() const = 0;
    // Puts the camera into the live acquisition mode and enables acquisition.
    virtual void EnableLive() = 0;
    // Stops a running overview, then disables acquisition and aborts the
    // camera's corrections.
    virtual void DisableLive() = 0;
    virtual void EnableOverviewUpdate() = 0;
    virtual void DisableOverviewUpdate() = 0;
    virtual bool IsUpdateOverviewEnabled() const = 0;
    virtual void SetColorMode(int mode) = 0;
    virtual int GetColorMode() const = 0;
    // Seconds; paces the emulator.
    virtual void SetExposureTime(double seconds) = 0;
    virtual double GetExposureTime() const = 0;
    virtual unsigned GetShutterFeatures() const = 0;
    virtual bool GetUseShutter() const = 0;
    virtual void SetUseShutter(bool use) = 0;
    virtual unsigned GetApertureOpenFeatures() const = 0;
    virtual void SetApertureOpen(bool open) = 0;
    virtual bool GetApertureOpen() const = 0;
    virtual void SetGain(double gain) = 0;
    virtual double GetGain() const = 0;
    virtual void EnableAutoGain() = 0;
    virtual void DisableAutoGain() = 0;
    virtual bool IsAutoGainEnabled() const = 0;
    // A new live detail over the sensor rectangle.
    virtual HCDetailIF* CreateDetail(const HCRect& rect) = 0;
    virtual void DestroyDetail(HCDetailIF& detail) = 0;

    virtual ~HCLiveIF() noexcept(false);
};
