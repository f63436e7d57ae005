// The camera's interface operations, in their binding slot order, as one
// table. HCCameraIF declares every row; HCCameraBase generates the bodies of
// the FORWARD rows (a call of the camera-core operation of the same name with
// the same arguments, under the forwarding rule) and writes the OWN rows by
// hand. LATER rows are supplied by the concrete camera.
//
// Row shapes:
//   FORWARD(result, name, (parameters), (arguments), qualifier)
//   OWN(result, name, (parameters), qualifier)
//   LATER(result, name, (parameters), qualifier)
#pragma once

#define HC_CAMERA_DESC_GROUP(FORWARD, Name)                                                                            \
    FORWARD(UInt32, GetNum##Name##Descs, (), (), const)                                                                \
    FORWARD(UInt32, Get##Name##DescByIndex, (UInt32 index, TKString & text), (index, text), const)                     \
    FORWARD(UInt32, Get##Name, (UInt32 * index), (index), const)                                                       \
    FORWARD(void, Set##Name, (UInt32 value), (value), )                                                                \
    FORWARD(void, Set##Name##ByIndex, (UInt32 index), (index), )                                                       \
    FORWARD(UInt32, Get##Name##Features, (), (), const)

#define HC_CAMERA_INTERVAL_GROUP(FORWARD, Name)                                                                        \
    FORWARD(UInt32, GetMin##Name, (), (), const)                                                                       \
    FORWARD(UInt32, GetMax##Name, (), (), const)                                                                       \
    FORWARD(UInt32, Get##Name, (), (), const)                                                                          \
    FORWARD(void, Set##Name, (UInt32 value), (value), )                                                                \
    FORWARD(UInt32, Get##Name##Features, (), (), const)

#define HC_CAMERA_OPERATIONS(FORWARD, OWN, LATER)                                                                      \
    OWN(HCCameraCallbackIF*, GetCallback, (), const)                                                                   \
    OWN(HCCameraCallbackIF*, SetCallback, (HCCameraCallbackIF * callback), )                                           \
    OWN(TKStatus, AutoDetectBody, (), )                                                                                \
    OWN(TKStatus, SelectBody, (TKType bodyType), )                                                                     \
    OWN(UInt64, GetGUID, (), const)                                                                                    \
    OWN(bool, IsConnected, (), const)                                                                                  \
    OWN(bool, Connect, (), )                                                                                           \
    OWN(TKStatus, Disconnect, (), )                                                                                    \
    OWN(UInt32, GetSupportedDataVersion, (TKType id, TKType subId), const)                                             \
    FORWARD(bool, HasData, (TKType id, TKType subId), (id, subId), const)                                              \
    FORWARD(int, SetData, (QVPData * data, QVPProgress * progress, void* user), (data, progress, user), )              \
    FORWARD(int, GetData, (QVPData * data, QVPProgress * progress, void* user), (data, progress, user), )              \
    FORWARD(UInt8, GetExposureProgram, (), (), const)                                                                  \
    FORWARD(void, SetExposureProgram, (UInt8 program), (program), )                                                    \
    FORWARD(UInt32, GetExposureProgramFeatures, (), (), const)                                                         \
    FORWARD(UInt32, GetNumExposureTimeDescs, (), (), const)                                                            \
    FORWARD(TKURat32_t, GetExposureTimeDescByIndex, (UInt32 index, TKString & text), (index, text), const)             \
    FORWARD(TKURat32_t, GetExposureTime, (UInt32 * index), (index), const)                                             \
    FORWARD(void, SetExposureTime, (const TKURat32_t& time), (time), )                                                 \
    FORWARD(void, SetExposureTimeByIndex, (UInt32 index), (index), )                                                   \
    FORWARD(UInt32, GetExposureTimeGraduation, (), (), const)                                                          \
    FORWARD(UInt32, GetExposureTimeFeatures, (), (), const)                                                            \
    FORWARD(UInt32, GetNumApertureDescs, (), (), const)                                                                \
    FORWARD(TKURat32_t, GetApertureDescByIndex, (UInt32 index, TKString & text), (index, text), const)                 \
    FORWARD(TKURat32_t, GetAperture, (UInt32 * index), (index), const)                                                 \
    FORWARD(void, SetAperture, (const TKURat32_t& aperture), (aperture), )                                             \
    FORWARD(void, SetApertureByIndex, (UInt32 index), (index), )                                                       \
    FORWARD(UInt32, GetApertureGraduation, (), (), const)                                                              \
    FORWARD(UInt32, GetApertureFeatures, (), (), const)                                                                \
    FORWARD(void, SetApertureOpen, (bool open), (open), )                                                              \
    FORWARD(bool, GetApertureOpen, (), (), const)                                                                      \
    FORWARD(UInt32, GetApertureOpenFeatures, (), (), const)                                                            \
    FORWARD(TKType, GetAcquisitionMode, (), (), const)                                                                 \
    FORWARD(void, SetAcquisitionMode, (TKType mode), (mode), )                                                         \
    OWN(void, GetImageInfoForAcquisitionMode, (TKType mode, HCImageInfo_v1 & info), const)                             \
    FORWARD(UInt32, GetNumAcquisitionModes, (), (), const)                                                             \
    FORWARD(TKType, GetAcquisitionModeByIndex, (UInt32 index, TKString & name), (index, name), const)                  \
    OWN(void, GetBackMetaData, (HCBackMetaData_v1 & meta), const)                                                      \
    OWN(void, GetBodyMetaData, (HCBodyMetaData_v1 & meta), const)                                                      \
    OWN(TKString, GetBackName, (), const)                                                                              \
    FORWARD(UInt32, GetBackStatus, (), (), const)                                                                      \
    FORWARD(UInt32, GetBackPositionFeatures, (), (), const)                                                            \
    FORWARD(UInt32, GetBackPosition, (), (), const)                                                                    \
    OWN(TKString, GetBodyName, (), const)                                                                              \
    HC_CAMERA_DESC_GROUP(FORWARD, ExposureCompensation)                                                                \
    HC_CAMERA_DESC_GROUP(FORWARD, ExposureMetering)                                                                    \
    FORWARD(bool, GetMirrorUpMode, (), (), const)                                                                      \
    FORWARD(void, SetMirrorUpMode, (bool on), (on), )                                                                  \
    FORWARD(UInt32, GetMirrorUpModeFeatures, (), (), const)                                                            \
    HC_CAMERA_DESC_GROUP(FORWARD, DriveMode)                                                                           \
    HC_CAMERA_DESC_GROUP(FORWARD, BracketImgNums)                                                                      \
    HC_CAMERA_DESC_GROUP(FORWARD, BracketDeltaEV)                                                                      \
    HC_CAMERA_INTERVAL_GROUP(FORWARD, IntervalFrames)                                                                  \
    HC_CAMERA_INTERVAL_GROUP(FORWARD, IntervalTime)                                                                    \
    FORWARD(UInt32, GetNumSensitivityDescs, (), (), const)                                                             \
    FORWARD(UInt32, GetSensitivityDescByIndex, (UInt32 index, TKString & text), (index, text), const)                  \
    FORWARD(UInt32, GetSensitivity, (UInt32 * index), (index), const)                                                  \
    FORWARD(void, SetSensitivity, (UInt32 value), (value), )                                                           \
    FORWARD(void, SetSensitivityByIndex, (UInt32 index), (index), )                                                    \
    FORWARD(UInt32, GetSensitivityGraduation, (), (), const)                                                           \
    FORWARD(void, SetSensitivityGraduation, (UInt32 graduation), (graduation), )                                       \
    FORWARD(UInt32, GetSensitivityFeatures, (), (), const)                                                             \
    FORWARD(TKURat32_t, GetMinDistance, (), (), const)                                                                 \
    FORWARD(TKURat32_t, GetMaxDistance, (), (), const)                                                                 \
    FORWARD(TKURat32_t, GetDistance, (), (), const)                                                                    \
    FORWARD(void, SetDistance, (const TKURat32_t& distance), (distance), )                                             \
    FORWARD(void, SetDistanceMove, (SInt32 direction), (direction), )                                                  \
    FORWARD(void, SetDistanceSteps, (UInt32 step), (step), )                                                           \
    FORWARD(UInt32, GetDistanceFeatures, (), (), const)                                                                \
    FORWARD(UInt32, GetDistanceMoveFeatures, (), (), const)                                                            \
    FORWARD(UInt32, GetDistanceStepFeatures, (), (), const)                                                            \
    FORWARD(TKURat32_t, GetMinFocalLength, (), (), const)                                                              \
    FORWARD(TKURat32_t, GetMaxFocalLength, (), (), const)                                                              \
    FORWARD(TKURat32_t, GetFocalLength, (), (), const)                                                                 \
    FORWARD(void, SetFocalLength, (TKURat32_t length), (length), )                                                     \
    FORWARD(UInt32, GetFocalLengthFeatures, (), (), const)                                                             \
    FORWARD(UInt32, GetFocusMode, (), (), const)                                                                       \
    FORWARD(void, SetFocusMode, (UInt32 mode), (mode), )                                                               \
    FORWARD(UInt32, GetFocusStatus, (), (), const)                                                                     \
    FORWARD(void, AutoFocus, (), (), )                                                                                 \
    FORWARD(UInt32, GetFocusFeatures, (), (), const)                                                                   \
    FORWARD(UInt32, GetAllFocusModes, (), (), const)                                                                   \
    FORWARD(UInt32, GetShutterFeatures, (), (), const)                                                                 \
    FORWARD(bool, GetUseShutterInLive, (), (), const)                                                                  \
    FORWARD(void, SetUseShutterInLive, (bool use), (use), )                                                            \
    FORWARD(void, GetShutterCounter, (UInt32 * released, UInt32 * serviceAt, UInt32 * rated),                          \
            (released, serviceAt, rated), const)                                                                       \
    FORWARD(bool, GetBackReadyBuzzerEnabled, (), (), const)                                                            \
    FORWARD(void, SetBackReadyBuzzerEnabled, (bool enabled), (enabled), )                                              \
    FORWARD(UInt32, GetFlashFeatures, (), (), const)                                                                   \
    FORWARD(UInt32, GetAllFlashModes, (), (), const)                                                                   \
    FORWARD(UInt32, GetFlashMode, (), (), const)                                                                       \
    FORWARD(void, SetFlashMode, (UInt32 mode), (mode), )                                                               \
    FORWARD(UInt32, GetOrientationFeatures, (), (), const)                                                             \
    FORWARD(UInt32, GetOrientation, (), (), const)                                                                     \
    FORWARD(void, SetOrientation, (UInt32 orientation), (orientation), )                                               \
    FORWARD(UInt32, GetOrientationSensorFeatures, (), (), const)                                                       \
    FORWARD(bool, GetOrientationSensorActiv, (), (), const)                                                            \
    FORWARD(void, SetOrientationSensorActiv, (bool active), (active), )                                                \
    FORWARD(UInt32, GetCoolingFeatures, (), (), const)                                                                 \
    FORWARD(void, SetCooling, (double level), (level), )                                                               \
    FORWARD(UInt32, GetLCShutterFeatures, (), (), const)                                                               \
    FORWARD(void, SetLCShutter, (bool on), (on), )                                                                     \
    FORWARD(bool, GetLCShutter, (), (), const)                                                                         \
    FORWARD(UInt32, GetFilterSliderFeatures, (), (), const)                                                            \
    FORWARD(void, SetFilterSlider, (bool on), (on), )                                                                  \
    FORWARD(bool, GetFilterSlider, (), (), const)                                                                      \
    FORWARD(bool, CanSoftwareTrigger, (), (), const)                                                                   \
    LATER(HCLiveIF*, GetLiveIF, (), )                                                                                  \
    LATER(HCCaptureIF*, GetCaptureIF, (), )                                                                            \
    LATER(HCStorageIF*, GetStorageIF, (), )                                                                            \
    LATER(HCScannerCalibrationIF*, GetScannerCalibrationIF, (), )                                                      \
    OWN(TKStatus, SetCameraDataPath, (const TKPath& folder, QVProgressIF& progress), )                                 \
    OWN(TKStatus, CopyCameraData, (const TKPath& folder, QVProgressIF& progress), )                                    \
    OWN(double, GetTimeSinceLastShot, (), const)                                                                       \
    OWN(double, SetCaptureDelay, (double seconds), )                                                                   \
    OWN(double, GetCaptureDelay, (), const)                                                                            \
    FORWARD(QVStorageType, StorageGetType, (), (), const)                                                              \
    OWN(void, StorageOpen, (), )                                                                                       \
    OWN(void, StorageClose, (), )                                                                                      \
    OWN(void, StorageEnableTransfer, (), )                                                                             \
    OWN(void, StorageDisableTransfer, (), )                                                                            \
    OWN(void, StorageGetImageMetaData, (UInt64 imageId, HCImageMetaData_v1 & meta), )                                  \
    OWN(void, StorageGetThumbnailInfo, (UInt64 imageId, HCImageInfo_v1 & info), const)                                 \
    FORWARD(void, StorageGetThumbnailData, (UInt64 imageId, UInt32 planeSize, void* plane0, void* plane1, void* plane2), \
            (imageId, planeSize, plane0, plane1, plane2), const)                                                       \
    OWN(void, StorageGetThumbnailBlackRefInfo, (UInt64 imageId, HCImageInfo_v1 & info), const)                         \
    FORWARD(void, StorageGetThumbnailBlackRefData,                                                                     \
            (UInt64 imageId, UInt32 planeSize, void* plane0, void* plane1, void* plane2),                              \
            (imageId, planeSize, plane0, plane1, plane2), const)                                                       \
    OWN(void, StorageGetImageInfo, (UInt64 imageId, HCImageInfo_v1 & info), const)                                     \
    OWN(void, StorageGetBlackRefInfo, (UInt64 imageId, HCImageInfo_v1 & info), const)                                  \
    FORWARD(void, StorageDeleteImage, (UInt64 imageId), (imageId), )                                                   \
    LATER(void, StorageRemovedHandling, (), )
