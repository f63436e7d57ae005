// The tables behind the typed plug-in calls: each row names a data id and
// sub-id and, through its type, the value that travels. The generic calls of
// CCPlugIn take a row, so one template serves every property of a kind.
#pragma once

#include "PIRecords.h"

// A value of type T at (id, sub-id). Booleans cross as one byte.
template <class T>
struct CCDataItem {
    TKType id;
    TKType sub;
};

// A set that carries no data (open the shutter, start autofocus, ...).
struct CCCommand {
    TKType id;
    TKType sub;
};

// A property with a described list of values of type V: its value, the index
// of the value in the list, the list's length and entries, and its features.
// `namePart` and `words` name it in operation texts and log lines.
template <class V>
struct CCListProperty {
    TKType id;
    const char* namePart;
    const char* words;

    constexpr CCDataItem<V> Value() const { return {id, eValueSubTag}; }
    constexpr CCDataItem<UInt32> Index() const { return {id, eIndexSubTag}; }
    constexpr CCDataItem<UInt32> Count() const { return {id, eNumDescSubTag}; }
    constexpr CCDataItem<UInt32> Graduation() const { return {id, eGraduationSubTag}; }
    constexpr CCDataItem<UInt32> Features() const { return {id, eFeatureSubTag}; }
};

// A property with a current value and a range (interval, distance, focal
// length).
template <class V>
struct CCRangeProperty {
    TKType id;
    const char* namePart;

    constexpr CCDataItem<V> Minimum() const { return {id, eMinValueSubTag}; }
    constexpr CCDataItem<V> Maximum() const { return {id, eMaxValueSubTag}; }
    constexpr CCDataItem<V> Current() const { return {id, eCurrentValueSubTag}; }
    constexpr CCDataItem<UInt32> Features() const { return {id, eFeatureSubTag}; }
};

namespace CCData {

// Plug-in level.
inline constexpr CCDataItem<TKType> kPlugInType{ePlugInTypeTag, 0};
inline constexpr CCDataItem<UInt32> kNumPlugInTypes{eNumPlugInTypesTag, 0};
inline constexpr CCDataItem<PIString> kPlugInName{ePlugInNameTag, 0};

// Lists with a fraction as value.
inline constexpr CCListProperty<TKURat32_t> kExposureTime{eExposureTimeTag, "ExposureTime", "exposure time"};
inline constexpr CCListProperty<TKURat32_t> kAperture{eApertureTag, "Aperture", "aperture"};

// Lists with a 32-bit code as value, shared by back and body.
inline constexpr CCListProperty<UInt32> kExposureCompensation{eExposureCompensationTag, "ExposureCompensation",
                                                              "exposure compensation"};
inline constexpr CCListProperty<UInt32> kExposureMetering{eExposureMeteringTag, "ExposureMetering",
                                                          "exposure metering"};
inline constexpr CCListProperty<UInt32> kDriveMode{eDriveModeTag, "DriveMode", "drive mode"};
inline constexpr CCListProperty<UInt32> kBracketImgNums{eBracketImgNumsTag, "BracketImgNums",
                                                        "bracketing image numbers"};
inline constexpr CCListProperty<UInt32> kBracketDeltaEV{eBracketDeltaEVTag, "BracketDeltaEV", "bracketing delta EV"};
inline constexpr CCListProperty<UInt32> kSensitivity{eSensitivityTag, "Sensitivity", "sensitivity"};

// Ranges.
inline constexpr CCRangeProperty<UInt32> kIntervalFrames{eIntervalFramesTag, "IntervalFrames"};
inline constexpr CCRangeProperty<UInt32> kIntervalTime{eIntervalTimeTag, "IntervalTime"};
inline constexpr CCRangeProperty<TKURat32_t> kDistance{eDistanceTag, "Distance"};
inline constexpr CCRangeProperty<TKURat32_t> kFocalLength{eFocalLengthTag, "FocalLength"};

// Single values.
inline constexpr CCDataItem<UInt8> kExposureProgram{eExposureProgramTag, eValueSubTag};
inline constexpr CCDataItem<bool> kApertureOpen{eApertureOpenTag, eOpenSubTag};
inline constexpr CCDataItem<bool> kMirrorUpMode{eMirrorUpModeTag, eValueSubTag};
inline constexpr CCDataItem<double> kMinExposureTime{eExposureTimeTag, eMinValueSubTag};
inline constexpr CCDataItem<double> kMaxExposureTime{eExposureTimeTag, eMaxValueSubTag};
inline constexpr CCDataItem<SInt32> kDistanceMove{eDistanceMoveTag, eCurrentValueSubTag};
inline constexpr CCDataItem<UInt32> kDistanceSteps{eDistanceStepTag, eCurrentValueSubTag};
inline constexpr CCDataItem<UInt32> kFocusMode{eFocusTag, eFocusModeSubTag};
inline constexpr CCDataItem<UInt32> kFocusStatus{eFocusTag, eFocusStatusSubTag};
inline constexpr CCDataItem<UInt32> kAllFocusModes{eFocusTag, eAllModesSubTag};
inline constexpr CCCommand kAutoFocus{eFocusTag, eAutoFocusSubTag};
inline constexpr CCDataItem<bool> kUseShutterInLive{eShutterTag, eUseShutterInLiveSubTag};
inline constexpr CCDataItem<UInt32> kAllFlashModes{eFlashTag, eAllModesSubTag};
inline constexpr CCDataItem<UInt32> kFlashMode{eFlashTag, eValueSubTag};
inline constexpr CCDataItem<double> kCooling{eCoolingTag, eValueSubTag};
inline constexpr CCDataItem<bool> kLCShutter{eLCShutterTag, eValueSubTag};
inline constexpr CCDataItem<bool> kFilterSlider{eFilterSliderTag, eValueSubTag};
inline constexpr CCDataItem<UInt32> kOrientation{eOrientationTag, eValueSubTag};
inline constexpr CCDataItem<bool> kOrientationSensorActive{eOrientationSensorTag, eValueSubTag};
inline constexpr CCDataItem<TKType> kAcquisitionMode{eAcquisitionModeTag, 0};

// The feature word of a data id.
constexpr CCDataItem<UInt32> Features(TKType id) { return {id, eFeatureSubTag}; }

// Back only.
inline constexpr CCDataItem<UInt32> kNumAcquisitionModes{eNumAcquisitionModesTag, 0};
inline constexpr CCDataItem<UInt32> kBackStatus{eBackStatusTag, 0};
inline constexpr CCDataItem<UInt32> kBackPosition{eBackPositionTag, eValueSubTag};
inline constexpr CCDataItem<double> kIntegrationTime{eIntegrationTimeTag, eValueSubTag};
inline constexpr CCDataItem<PIRect> kSensorRegion{eSensorRegion, 0};
inline constexpr CCDataItem<bool> kBackReadyBuzzerEnabled{eBackReadyBuzzerEnabled, 0};
inline constexpr CCDataItem<UInt32> kBinningFactor{eBinningFactor, 0};
inline constexpr CCDataItem<UInt32> kBlemishDataSize{eBlemishDataSizeTag, 0};
inline constexpr CCDataItem<UInt32> kStorageType{eStorageTag, eStorageTypeSubTag};
inline constexpr CCDataItem<PIString> kBackName{eBackNameTag, 0};
inline constexpr CCDataItem<PIString> kImageDisplayName{eImageDisplayNameTag, 0};
inline constexpr CCCommand kOpenShutter{eBackHandleShutter, eOpenShutterSubTag};
inline constexpr CCCommand kCloseShutter{eBackHandleShutter, eCloseShutterSubTag};
inline constexpr CCCommand kResetScannerData{eScannerDataTag, eResetScannerDataSubTag};
inline constexpr CCCommand kSaveScannerData{eScannerDataTag, eSaveScannerDataSubTag};
inline constexpr CCCommand kStorageOpen{eStorageTag, eStorageOpenSubTag};
inline constexpr CCCommand kStorageClose{eStorageTag, eStorageCloseSubTag};
inline constexpr CCCommand kStorageIterate{eStorageTag, eStorageIterateSubTag};
inline constexpr CCCommand kStorageDeleteImage{eStorageDeleteImageTag, 0};

// Body only.
inline constexpr CCDataItem<PIString> kBodyName{eBodyNameTag, 0};

} // namespace CCData
