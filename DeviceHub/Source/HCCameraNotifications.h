// The camera reports that pass from the camera core to the application core,
// in the slot order of HCCameraCallbackIF (and of the matching part of
// CCCameraCallbackIF). HCCameraCallbackIF declares every row; HCCameraBase
// generates the PASS handlers and writes the OWN handlers by hand.
//
// Row shapes (the camera pointer, or the camera, comes first and is not listed):
//   PASS(name, (camera-core parameters), (application parameters), (arguments))
//   OWN(name, (camera-core parameters), (application parameters))
#pragma once

#define HC_CAMERA_FEATURE_NOTIFICATION(PASS, Name)                                                                     \
    PASS(Name##FeaturesChanged, (UInt32 features), (UInt32 features), (features))

#define HC_CAMERA_NOTIFICATIONS(PASS, OWN)                                                                             \
    PASS(MirrorUpModeChanged, (bool on), (bool on), (on))                                                              \
    PASS(ApertureChanged, (TKURat32_t value, UInt32 index), (const TKURat32_t& value, UInt32 index), (value, index))   \
    PASS(ApertureOpenChanged, (bool open), (bool open), (open))                                                        \
    PASS(ApertureGraduationChanged, (UInt32 value), (UInt32 value), (value))                                           \
    PASS(ExposureProgramChanged, (UInt32 value), (UInt32 value), (value))                                              \
    PASS(ExposureMeteringChanged, (UInt32 value), (UInt32 value), (value))                                             \
    PASS(DriveModeChanged, (UInt32 value), (UInt32 value), (value))                                                    \
    PASS(BracketImgNumsChanged, (UInt32 value), (UInt32 value), (value))                                               \
    PASS(BracketDeltaEVChanged, (UInt32 value), (UInt32 value), (value))                                               \
    PASS(IntervalFramesChanged, (UInt32 value), (UInt32 value), (value))                                               \
    PASS(IntervalTimeChanged, (UInt32 value), (UInt32 value), (value))                                                 \
    PASS(ExposureTimeChanged, (TKURat32_t value, UInt32 index), (const TKURat32_t& value, UInt32 index),               \
         (value, index))                                                                                               \
    PASS(ExposureTimeGraduationChanged, (UInt32 value), (UInt32 value), (value))                                       \
    PASS(ExposureCompensationChanged, (UInt32 value), (UInt32 value), (value))                                         \
    PASS(SensitivityChanged, (UInt32 value, UInt32 index), (UInt32 value, UInt32 index), (value, index))               \
    PASS(DistanceChanged, (TKURat32_t value), (TKURat32_t value), (value))                                             \
    PASS(FocalLengthChanged, (TKURat32_t value), (TKURat32_t value), (value))                                          \
    PASS(FocusModeChanged, (UInt32 value), (UInt32 value), (value))                                                    \
    PASS(FocusStatusChanged, (UInt32 value), (UInt32 value), (value))                                                  \
    PASS(FlashModeChanged, (UInt32 value), (UInt32 value), (value))                                                    \
    PASS(OrientationChanged, (UInt32 value), (UInt32 value), (value))                                                  \
    PASS(OrientationSensorActiveChanged, (bool active), (bool active), (active))                                       \
    PASS(BodyChanged, (bool success, TKType bodyType), (bool success, TKType bodyType), (success, bodyType))           \
    OWN(DataChanged, (QVPData * data), (const QVPData& data))                                                          \
    HC_CAMERA_FEATURE_NOTIFICATION(PASS, ExposureTime)                                                                 \
    HC_CAMERA_FEATURE_NOTIFICATION(PASS, Aperture)                                                                     \
    HC_CAMERA_FEATURE_NOTIFICATION(PASS, Sensitivity)                                                                  \
    HC_CAMERA_FEATURE_NOTIFICATION(PASS, Distance)                                                                     \
    HC_CAMERA_FEATURE_NOTIFICATION(PASS, DistanceMove)                                                                 \
    HC_CAMERA_FEATURE_NOTIFICATION(PASS, DistanceStep)                                                                 \
    HC_CAMERA_FEATURE_NOTIFICATION(PASS, FocalLength)                                                                  \
    HC_CAMERA_FEATURE_NOTIFICATION(PASS, Focus)                                                                        \
    HC_CAMERA_FEATURE_NOTIFICATION(PASS, Shutter)                                                                      \
    HC_CAMERA_FEATURE_NOTIFICATION(PASS, ApertureOpen)                                                                 \
    HC_CAMERA_FEATURE_NOTIFICATION(PASS, Flash)                                                                        \
    HC_CAMERA_FEATURE_NOTIFICATION(PASS, Orientation)                                                                  \
    HC_CAMERA_FEATURE_NOTIFICATION(PASS, OrientationSensor)                                                            \
    OWN(BackStatusChanged, (UInt32 status), (UInt32 status))                                                           \
    PASS(BackPositionChanged, (UInt32 position), (UInt32 position), (position))                                        \
    PASS(AcquisitionModeChanged, (UInt32 mode), (UInt32 mode), (mode))                                                 \
    PASS(LiveModeRequest, (bool on), (bool on), (on))
