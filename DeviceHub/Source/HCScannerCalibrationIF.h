// The application core's handle on calibrating the sensor positions of a
// multi-shot back, and the receiver of a run's progress that the application
// core implements.
#pragma once

#include "CCCameraIF.h"
#include "HCExport.h"
#include "HCRecords.h"

class HC_EXPORT HCScannerCalibrationCallbackIF : public QVProgressIF {
public:
    ~HCScannerCalibrationCallbackIF() override;
    // The calibration object ends; it forgets the callback afterwards.
    virtual void ScannerCalibrationDestroyed() = 0;
};

class HC_EXPORT HCScannerCalibrationIF {
public:
    // Stores the receiver of the progress reports; answers the previous one.
    virtual HCScannerCalibrationCallbackIF* SetCallback(HCScannerCalibrationCallbackIF* callback) = 0;
    virtual HCScannerCalibrationCallbackIF* GetCallback() = 0;
    // Takes one whole multi-shot series in the acquisition mode and measures
    // where its shots landed; blocks until the run ends. True when it
    // succeeded: then the mean deviations in x and y are written.
    virtual bool Calibrate(unsigned int mode, double* deviationX, double* deviationY) = 0;
    // Ends the running calibration at the next acquisition report.
    virtual void AbortCalibration() = 0;
    // The largest deviations the application core accepts.
    virtual void GetMaxCalibrationDeviation(double* deviationX, double* deviationY) const = 0;
    // The region of the sensor the shots are cropped to.
    virtual void SetROI(const HCRect& region) = 0;
    virtual void GetROI(HCRect& region) const = 0;
    // No limits are known: both leave the argument as it is.
    virtual void GetROIMinSize(HCRect& region) const = 0;
    virtual void GetROIMaxSize(HCRect& region) const = 0;
    // Hands the record to the camera for that mode; the object's copy stays.
    virtual void SetScannerData(unsigned int mode, HCScannerData_v1 data) = 0;
    // The object's record: the camera's data with the last run's results.
    virtual void GetScannerData(HCScannerData_v1& data) const = 0;
    // Stores the camera's scanner data of that mode on the back.
    virtual void SaveCalibration(unsigned int mode) const = 0;
    virtual void ResetScannerData(unsigned int mode) = 0;
    virtual ~HCScannerCalibrationIF() noexcept(false);
};
