// One camera (a back with its optional body) as the hardware layer sees it,
// the receiver of its events, and the progress interface of the camera-data
// operations. The hardware layer calls through these tables across a library
// boundary, so the order of the virtual operations is binding.
//
// Errors: an operation that needs the back (or body) and has no such plug-in
// throws CCBackNotAvailable_Error (CCBodyNotAvailable_Error); a plug-in's
// 1000, 1002 or 1013 becomes not_implemented, any other non-zero status an
// XTKError of domain 'CAPL' with the status as code, unless an operation says
// otherwise.
#pragma once

#include "CCExport.h"
#include "CCRecords.h"
#include "QVPData.h"
#include "TKTypes.h"

#include <cstddef>

class CCCameraCallbackIF;
class HCAcquisitionCallbackIF;
class TKPath;
class TKString;

// Progress of copying a back's camera data; only UpdateProgress and Error are
// called by the camera core.
class CC_EXPORT QVProgressIF {
public:
    // True asks the back plug-in to stop.
    virtual bool UpdateProgress(UInt32 done, UInt32 total) = 0;
    virtual void SetAction(UInt32 action) = 0;
    virtual void Error(TKError error) = 0;
    virtual ~QVProgressIF();
};

class CC_EXPORT CCCameraIF {
public:
    // Connection and body selection.
    virtual CCCameraCallbackIF* SetCallback(CCCameraCallbackIF* callback) = 0;
    virtual CCCameraCallbackIF* GetCallback() const = 0;
    virtual TKStatus AutoDetectBody() = 0;
    virtual TKStatus SelectBody(TKType bodyType) = 0;
    virtual bool ConnectCamera() = 0;
    virtual TKStatus DisconnectCamera() = 0;

    // Data routing and camera information.
    virtual UInt32 GetSupportedDataVersion(TKType id, TKType subId) const = 0;
    virtual bool HasData(TKType id, TKType subId) const = 0;
    virtual int SetData(QVPData* data, QVPProgress* progress, void* user) = 0;
    virtual int GetData(QVPData* data, QVPProgress* progress, void* user) = 0;
    virtual int DeleteData(QVPData* data, QVPProgress* progress, void* user) = 0;
    virtual void GetScannerData(TKType mode, CCScannerData* data) const = 0;
    virtual void SetScannerData(TKType mode, const CCScannerData* data) = 0;
    virtual void ResetScannerData(TKType mode) = 0;
    virtual void SaveScannerData(TKType mode) const = 0;
    virtual void GetBackMetaData(CCBackMetaData* meta) const = 0;
    virtual void GetBodyMetaData(CCBodyMetaData* meta) const = 0;
    virtual TKType GetBackName(TKString& name) const = 0;
    virtual UInt32 GetBackStatus() const = 0;
    virtual UInt32 GetBackPositionFeatures() const = 0;
    virtual UInt32 GetBackPosition() const = 0;
    virtual TKType GetBodyName(TKString& name) const = 0;
    virtual void GetThumbnailInfo(CCImageInfo* info) const = 0;
    virtual void GetThumbnailData(UInt32 planeSize, void* plane0, void* plane1, void* plane2) const = 0;
    virtual UInt32 GetBlemishDataSize() const = 0;
    virtual void GetBlemishData(const CCBuffer& buffer) const = 0;
    virtual void GetLinearizationData(UInt32 count, double* values) const = 0;

    // Exposure program, exposure time and aperture.
    virtual UInt8 GetExposureProgram() const = 0;
    virtual void SetExposureProgram(UInt8 program) = 0;
    virtual UInt32 GetExposureProgramFeatures() const = 0;
    virtual UInt32 GetNumExposureTimeDescs() const = 0;
    virtual TKURat32_t GetExposureTimeDescByIndex(UInt32 index, TKString& text) const = 0;
    virtual TKURat32_t GetExposureTime(UInt32* index) const = 0;
    virtual void SetExposureTime(TKURat32_t time) = 0;
    virtual void SetExposureTimeByIndex(UInt32 index) = 0;
    virtual UInt32 GetExposureTimeGraduation() const = 0;
    virtual void SetExposureTimeGraduation(UInt32 graduation) = 0;
    virtual UInt32 GetExposureTimeFeatures() const = 0;
    virtual UInt32 GetNumApertureDescs() const = 0;
    virtual TKURat32_t GetApertureDescByIndex(UInt32 index, TKString& text) const = 0;
    virtual TKURat32_t GetAperture(UInt32* index) const = 0;
    virtual void SetAperture(TKURat32_t aperture) = 0;
    virtual void SetApertureByIndex(UInt32 index) = 0;
    virtual UInt32 GetApertureGraduation() const = 0;
    virtual void SetApertureGraduation(UInt32 graduation) = 0;
    virtual UInt32 GetApertureFeatures() const = 0;
    virtual void SetApertureOpen(bool open) = 0;
    virtual bool GetApertureOpen() const = 0;

    // Shared enumerated properties.
    virtual UInt32 GetNumExposureCompensationDescs() const = 0;
    virtual UInt32 GetExposureCompensationDescByIndex(UInt32 index, TKString& text) const = 0;
    virtual UInt32 GetExposureCompensation(UInt32* index) const = 0;
    virtual void SetExposureCompensation(UInt32 value) = 0;
    virtual void SetExposureCompensationByIndex(UInt32 index) = 0;
    virtual UInt32 GetExposureCompensationFeatures() const = 0;
    virtual UInt32 GetNumExposureMeteringDescs() const = 0;
    virtual UInt32 GetExposureMeteringDescByIndex(UInt32 index, TKString& text) const = 0;
    virtual UInt32 GetExposureMetering(UInt32* index) const = 0;
    virtual void SetExposureMetering(UInt32 value) = 0;
    virtual void SetExposureMeteringByIndex(UInt32 index) = 0;
    virtual UInt32 GetExposureMeteringFeatures() const = 0;
    virtual bool GetMirrorUpMode() const = 0;
    virtual void SetMirrorUpMode(bool on) = 0;
    virtual UInt32 GetMirrorUpModeFeatures() const = 0;
    virtual UInt32 GetNumDriveModeDescs() const = 0;
    virtual UInt32 GetDriveModeDescByIndex(UInt32 index, TKString& text) const = 0;
    virtual UInt32 GetDriveMode(UInt32* index) const = 0;
    virtual void SetDriveMode(UInt32 value) = 0;
    virtual void SetDriveModeByIndex(UInt32 index) = 0;
    virtual UInt32 GetDriveModeFeatures() const = 0;
    virtual UInt32 GetNumBracketImgNumsDescs() const = 0;
    virtual UInt32 GetBracketImgNumsDescByIndex(UInt32 index, TKString& text) const = 0;
    virtual UInt32 GetBracketImgNums(UInt32* index) const = 0;
    virtual void SetBracketImgNums(UInt32 value) = 0;
    virtual void SetBracketImgNumsByIndex(UInt32 index) = 0;
    virtual UInt32 GetBracketImgNumsFeatures() const = 0;
    virtual UInt32 GetNumBracketDeltaEVDescs() const = 0;
    virtual UInt32 GetBracketDeltaEVDescByIndex(UInt32 index, TKString& text) const = 0;
    virtual UInt32 GetBracketDeltaEV(UInt32* index) const = 0;
    virtual void SetBracketDeltaEV(UInt32 value) = 0;
    virtual void SetBracketDeltaEVByIndex(UInt32 index) = 0;
    virtual UInt32 GetBracketDeltaEVFeatures() const = 0;
    virtual UInt32 GetMinIntervalFrames() const = 0;
    virtual UInt32 GetMaxIntervalFrames() const = 0;
    virtual UInt32 GetIntervalFrames() const = 0;
    virtual void SetIntervalFrames(UInt32 frames) = 0;
    virtual UInt32 GetIntervalFramesFeatures() const = 0;
    virtual UInt32 GetMinIntervalTime() const = 0;
    virtual UInt32 GetMaxIntervalTime() const = 0;
    virtual UInt32 GetIntervalTime() const = 0;
    virtual void SetIntervalTime(UInt32 time) = 0;
    virtual UInt32 GetIntervalTimeFeatures() const = 0;
    virtual UInt32 GetNumSensitivityDescs() const = 0;
    virtual UInt32 GetSensitivityDescByIndex(UInt32 index, TKString& text) const = 0;
    virtual UInt32 GetSensitivity(UInt32* index) const = 0;
    virtual void SetSensitivity(UInt32 value) = 0;
    virtual void SetSensitivityByIndex(UInt32 index) = 0;
    virtual UInt32 GetSensitivityGraduation() const = 0;
    virtual void SetSensitivityGraduation(UInt32 graduation) = 0;
    virtual UInt32 GetSensitivityFeatures() const = 0;

    // Lens, focus and accessories.
    virtual TKURat32_t GetMinDistance() const = 0;
    virtual TKURat32_t GetMaxDistance() const = 0;
    virtual TKURat32_t GetDistance() const = 0;
    virtual void SetDistance(TKURat32_t distance) = 0;
    virtual void SetDistanceMove(SInt32 direction) = 0;
    virtual void SetDistanceSteps(UInt32 step) = 0;
    virtual UInt32 GetDistanceFeatures() const = 0;
    virtual UInt32 GetDistanceMoveFeatures() const = 0;
    virtual UInt32 GetDistanceStepFeatures() const = 0;
    virtual TKURat32_t GetMinFocalLength() const = 0;
    virtual TKURat32_t GetMaxFocalLength() const = 0;
    virtual TKURat32_t GetFocalLength() const = 0;
    virtual void SetFocalLength(TKURat32_t length) = 0;
    virtual UInt32 GetFocalLengthFeatures() const = 0;
    virtual UInt32 GetFocusMode() const = 0;
    virtual void SetFocusMode(UInt32 mode) = 0;
    virtual UInt32 GetFocusStatus() const = 0;
    virtual void AutoFocus() = 0;
    virtual UInt32 GetFocusFeatures() const = 0;
    virtual UInt32 GetAllFocusModes() const = 0;
    virtual UInt32 GetShutterFeatures() const = 0;
    virtual UInt32 GetApertureOpenFeatures() const = 0;
    virtual bool GetUseShutterInLive() const = 0;
    virtual void SetUseShutterInLive(bool use) = 0;
    virtual void GetShutterCounter(UInt32* released, UInt32* serviceAt, UInt32* rated) const = 0;
    virtual bool GetBackReadyBuzzerEnabled() const = 0;
    virtual void SetBackReadyBuzzerEnabled(bool enabled) = 0;
    virtual void GetSensorRegion(CCRect& region) const = 0;
    virtual void SetSensorRegion(const CCRect& region) = 0;
    virtual UInt32 GetBinningFactor() const = 0;
    virtual void SetBinningFactor(UInt32 factor) = 0;
    virtual UInt32 GetFlashFeatures() const = 0;
    virtual UInt32 GetAllFlashModes() const = 0;
    virtual UInt32 GetFlashMode() const = 0;
    virtual void SetFlashMode(UInt32 mode) = 0;
    virtual UInt32 GetOrientationFeatures() const = 0;
    virtual UInt32 GetOrientation() const = 0;
    virtual void SetOrientation(UInt32 orientation) = 0;
    virtual UInt32 GetOrientationSensorFeatures() const = 0;
    virtual bool GetOrientationSensorActiv() const = 0;
    virtual void SetOrientationSensorActiv(bool active) = 0;
    virtual UInt32 GetCoolingFeatures() const = 0;
    virtual void SetCooling(double level) = 0;
    virtual UInt32 GetLCShutterFeatures() const = 0;
    virtual void SetLCShutter(bool on) = 0;
    virtual bool GetLCShutter() const = 0;
    virtual UInt32 GetFilterSliderFeatures() const = 0;
    virtual void SetFilterSlider(bool on) = 0;
    virtual bool GetFilterSlider() const = 0;
    virtual bool CanSoftwareTrigger() const = 0;

    // Acquisition modes, references and camera data.
    virtual TKType GetAcquisitionMode() const = 0;
    virtual void SetAcquisitionMode(TKType mode) = 0;
    virtual UInt32 GetNumAcquisitionModes() const = 0;
    virtual TKType GetAcquisitionModeByIndex(UInt32 index, TKString& name) const = 0;
    virtual void GetImageInfoForAcquisitionMode(TKType mode, CCImageInfo* info) const = 0;
    virtual void GetBlackRefInfoForAcquisitionMode(TKType mode, CCImageInfo* info) const = 0;
    virtual void GetBlackRef(const CCBuffer& buffer, double integrationTime) = 0;
    virtual int IsBlackRefValid(const CCMetaData& image, const CCMetaData* first, const CCMetaData* second) const = 0;
    virtual void GetWhiteRefInfo(CCImageInfo* info) const = 0;
    virtual void GetWhiteRef(CCRawImage& image) = 0;
    virtual void LoadWhiteRef(CCRawImage& image, const TKPath& file) = 0;
    virtual void SaveWhiteRef(const CCRawImage& image, const TKPath& file) = 0;
    virtual TKStatus SetCameraDataPath(const TKPath& folder, QVProgressIF& progress) = 0;
    virtual TKStatus CopyCameraData(const TKPath& folder, QVProgressIF& progress) = 0;

    // Acquisition and capture.
    virtual void PrepareAcquisition() = 0;
    // The buffer size the back wants for the next image.
    virtual void EnableAcquisition(std::size_t* bufferSize) = 0;
    virtual void DisableAcquisition() = 0;
    // Status reports reach CCCameraCallbackIF::ImageReady on the plug-in's
    // thread, each with `callback`, which the camera core only hands back.
    virtual void StartAcquisition(const CCBuffer& buffer, HCAcquisitionCallbackIF* callback,
                                  UInt32 multiShotIndex) = 0;
    // Waits for an ImageReady in progress; none follows once it returns.
    virtual void AbortAcquisition() = 0;
    virtual void Capture(UInt32 value) = 0;
    virtual UInt64 GetGUID() const = 0;
    virtual bool GetConnected() const = 0;

    // The back's own storage.
    virtual QVStorageType StorageGetType() const = 0;
    virtual void StorageOpen() = 0;
    virtual void StorageClose() = 0;
    virtual void StorageIterate() = 0;
    virtual void StorageEnableTransfer() = 0;
    virtual void StorageDisableTransfer() = 0;
    virtual void StorageGetImageMetaData(UInt64 imageID, CCMetaData* meta) = 0;
    virtual void StorageGetThumbnailInfo(UInt64 imageID, CCImageInfo* info) const = 0;
    virtual void StorageGetThumbnailData(UInt64 imageID, UInt32 planeSize, void* plane0, void* plane1,
                                         void* plane2) const = 0;
    virtual void StorageGetThumbnailBlackRefHint(UInt64 imageID, CCBlackRefHint* hint) const = 0;
    virtual void StorageGetThumbnailBlackRefInfo(UInt64 imageID, CCImageInfo* info) const = 0;
    virtual void StorageGetThumbnailBlackRefData(UInt64 imageID, UInt32 planeSize, void* plane0, void* plane1,
                                                 void* plane2) const = 0;
    virtual void StorageGetImageInfo(UInt64 imageID, CCImageInfo* info) const = 0;
    virtual void StorageGetBlackRefHint(UInt64 imageID, CCBlackRefHint* hint) const = 0;
    virtual void StorageGetBlackRefInfo(UInt64 imageID, CCImageInfo* info) const = 0;
    virtual void StorageGetBlackRef(UInt64 imageID, const CCBuffer& buffer) = 0;
    virtual void StorageGetImageBufferSize(UInt64 imageID, UInt32* size) = 0;
    virtual void StorageGetImage(UInt64 imageID, const CCBuffer& buffer) = 0;
    virtual void StorageGetBodyMetaData(UInt64 imageID, CCBodyMetaData* meta) const = 0;
    virtual void StorageDeleteImage(UInt64 imageID) = 0;
    virtual void StorageGetImageDisplayName(UInt64 imageID, TKString& name) const = 0;

    virtual ~CCCameraIF();

    virtual void GetBackPlugInType(TKType* type, UInt32 index) = 0;
    virtual void GetBackPlugInName(TKString& name, UInt32 index) = 0;
};

// The receiver of a camera's events, implemented by the hardware layer. Every
// event arrives on the thread of the plug-in that reported it; the camera
// core hands nothing over to another thread.
//
// ImageReady runs while the camera holds its acquisition lock, which
// AbortAcquisition also takes: a handler may call the camera on its own
// thread, but must not wait for another thread that may be calling
// AbortAcquisition on the same camera, or both wait for ever.
class CC_EXPORT CCCameraCallbackIF {
public:
    virtual void StorageImageReady(UInt64 imageID, const CCRawImage& image, UInt32 status, UInt32 done,
                                   UInt32 total) = 0;
    virtual void StorageBlackRefReady(UInt64 imageID, const CCRawImage& image, UInt32 status, UInt32 done,
                                      UInt32 total) = 0;
    virtual void StorageNewImage(CCCameraIF* camera, UInt64 imageID) = 0;
    virtual void StorageImageChanged(CCCameraIF* camera, UInt64 imageID) = 0;
    virtual void StorageImageRemoved(CCCameraIF* camera, UInt64 imageID) = 0;
    virtual void ImageReady(const CCRawImage& image, UInt32 status, UInt32 done, UInt32 total,
                            HCAcquisitionCallbackIF* callback) = 0;
    virtual void BlackRefReady(const CCRawImage& image, UInt32 status, UInt32 done, UInt32 total) = 0;
    virtual void MirrorUpModeChanged(CCCameraIF* camera, bool on) = 0;
    virtual void ApertureChanged(CCCameraIF* camera, TKURat32_t value, UInt32 index) = 0;
    virtual void ApertureOpenChanged(CCCameraIF* camera, bool open) = 0;
    virtual void ApertureGraduationChanged(CCCameraIF* camera, UInt32 value) = 0;
    virtual void ExposureProgramChanged(CCCameraIF* camera, UInt32 value) = 0;
    virtual void ExposureMeteringChanged(CCCameraIF* camera, UInt32 value) = 0;
    virtual void DriveModeChanged(CCCameraIF* camera, UInt32 value) = 0;
    virtual void BracketImgNumsChanged(CCCameraIF* camera, UInt32 value) = 0;
    virtual void BracketDeltaEVChanged(CCCameraIF* camera, UInt32 value) = 0;
    virtual void IntervalFramesChanged(CCCameraIF* camera, UInt32 value) = 0;
    virtual void IntervalTimeChanged(CCCameraIF* camera, UInt32 value) = 0;
    virtual void ExposureTimeChanged(CCCameraIF* camera, TKURat32_t value, UInt32 index) = 0;
    virtual void ExposureTimeGraduationChanged(CCCameraIF* camera, UInt32 value) = 0;
    virtual void ExposureCompensationChanged(CCCameraIF* camera, UInt32 value) = 0;
    virtual void SensitivityChanged(CCCameraIF* camera, UInt32 value, UInt32 index) = 0;
    virtual void DistanceChanged(CCCameraIF* camera, TKURat32_t value) = 0;
    virtual void FocalLengthChanged(CCCameraIF* camera, TKURat32_t value) = 0;
    virtual void FocusModeChanged(CCCameraIF* camera, UInt32 value) = 0;
    virtual void FocusStatusChanged(CCCameraIF* camera, UInt32 value) = 0;
    virtual void FlashModeChanged(CCCameraIF* camera, UInt32 value) = 0;
    virtual void OrientationChanged(CCCameraIF* camera, UInt32 value) = 0;
    virtual void OrientationSensorActiveChanged(CCCameraIF* camera, bool active) = 0;
    virtual void BodyChanged(CCCameraIF* camera, bool success, TKType bodyType) = 0;
    // The record and its data live only during the call.
    virtual void DataChanged(CCCameraIF* camera, QVPData* data) = 0;
    virtual void ImageBufferSizeChanged(CCCameraIF* camera, UInt32 size) = 0;
    virtual void ExposureTimeFeaturesChanged(CCCameraIF* camera, UInt32 features) = 0;
    virtual void ApertureFeaturesChanged(CCCameraIF* camera, UInt32 features) = 0;
    virtual void SensitivityFeaturesChanged(CCCameraIF* camera, UInt32 features) = 0;
    virtual void DistanceFeaturesChanged(CCCameraIF* camera, UInt32 features) = 0;
    virtual void DistanceMoveFeaturesChanged(CCCameraIF* camera, UInt32 features) = 0;
    virtual void DistanceStepFeaturesChanged(CCCameraIF* camera, UInt32 features) = 0;
    virtual void FocalLengthFeaturesChanged(CCCameraIF* camera, UInt32 features) = 0;
    virtual void FocusFeaturesChanged(CCCameraIF* camera, UInt32 features) = 0;
    virtual void ShutterFeaturesChanged(CCCameraIF* camera, UInt32 features) = 0;
    virtual void ApertureOpenFeaturesChanged(CCCameraIF* camera, UInt32 features) = 0;
    virtual void FlashFeaturesChanged(CCCameraIF* camera, UInt32 features) = 0;
    virtual void OrientationFeaturesChanged(CCCameraIF* camera, UInt32 features) = 0;
    virtual void OrientationSensorFeaturesChanged(CCCameraIF* camera, UInt32 features) = 0;
    virtual void BackStatusChanged(CCCameraIF* camera, UInt32 status) = 0;
    virtual void BackPositionChanged(CCCameraIF* camera, UInt32 position) = 0;
    virtual void AcquisitionModeChanged(CCCameraIF* camera, UInt32 mode) = 0;
    virtual void LiveModeRequest(CCCameraIF* camera, bool on) = 0;
    // Sent by the camera's destructor.
    virtual void DestroyCamera(CCCameraIF* camera) = 0;
    virtual ~CCCameraCallbackIF();
};
