// The texts of the camera's operations, one row each. The operations of a
// property family (the list properties, the ranges and the feature words) are
// built from a pattern and the property's name part.
#pragma once

#include "CCOperation.h"

namespace CCOps {

constexpr bool kConst = true;
constexpr bool kNotConst = false;

// A member that is not an operation of CCCameraIF.
constexpr CCOp Member(std::string_view result, std::string_view name, std::string_view arguments, bool isConst)
{
    return CCOp{result, name, {}, {}, arguments, isConst, false};
}

// The operations of CCCameraIF outside the families.
inline constexpr CCOp kAutoDetectBody = CCCameraOp("TKStatus", "AutoDetectBody", "", kNotConst);
inline constexpr CCOp kSelectBody = CCCameraOp("TKStatus", "SelectBody", "TKType", kNotConst);
inline constexpr CCOp kConnectCamera = CCCameraOp("bool", "ConnectCamera", "", kNotConst);
inline constexpr CCOp kDisconnectCamera = CCCameraOp("TKStatus", "DisconnectCamera", "", kNotConst);
inline constexpr CCOp kGetSupportedDataVersion = CCCameraOp("UInt32", "GetSupportedDataVersion", "TKType, TKType", kConst);
inline constexpr CCOp kHasData = CCCameraOp("bool", "HasData", "TKType, TKType", kConst);
inline constexpr CCOp kSetData = CCCameraOp("int", "SetData", "QVPData *, QVPProgress *, void *", kNotConst);
inline constexpr CCOp kGetData = CCCameraOp("int", "GetData", "QVPData *, QVPProgress *, void *", kNotConst);
inline constexpr CCOp kDeleteData = CCCameraOp("int", "DeleteData", "QVPData *, QVPProgress *, void *", kNotConst);
inline constexpr CCOp kGetScannerData = CCCameraOp("void", "GetScannerData", "TKType, CCScannerData *", kConst);
inline constexpr CCOp kSetScannerData = CCCameraOp("void", "SetScannerData", "TKType, const CCScannerData *", kNotConst);
inline constexpr CCOp kResetScannerData = CCCameraOp("void", "ResetScannerData", "TKType", kNotConst);
inline constexpr CCOp kSaveScannerData = CCCameraOp("void", "SaveScannerData", "TKType", kConst);
inline constexpr CCOp kGetBackMetaData = CCCameraOp("void", "GetBackMetaData", "CCBackMetaData *", kConst);
inline constexpr CCOp kGetBodyMetaData = CCCameraOp("void", "GetBodyMetaData", "CCBodyMetaData *", kConst);
inline constexpr CCOp kGetBackName = CCCameraOp("TKType", "GetBackName", "TKString &", kConst);
inline constexpr CCOp kGetBackStatus = CCCameraOp("UInt32", "GetBackStatus", "", kConst);
inline constexpr CCOp kGetBackPositionFeatures = CCCameraOp("UInt32", "GetBackPositionFeatures", "", kConst);
inline constexpr CCOp kGetBackPosition = CCCameraOp("UInt32", "GetBackPosition", "", kConst);
inline constexpr CCOp kGetBodyName = CCCameraOp("TKType", "GetBodyName", "TKString &", kConst);
inline constexpr CCOp kGetThumbnailInfo = CCCameraOp("void", "GetThumbnailInfo", "CCImageInfo *", kConst);
inline constexpr CCOp kGetThumbnailData = CCCameraOp("void", "GetThumbnailData", "UInt32, void *, void *, void *", kConst);
inline constexpr CCOp kGetBlemishDataSize = CCCameraOp("UInt32", "GetBlemishDataSize", "", kConst);
inline constexpr CCOp kGetBlemishData = CCCameraOp("void", "GetBlemishData", "const CCBuffer &", kConst);
inline constexpr CCOp kGetLinearizationData = CCCameraOp("void", "GetLinearizationData", "UInt32, double *", kConst);
inline constexpr CCOp kGetExposureProgram = CCCameraOp("UInt8", "GetExposureProgram", "", kConst);
inline constexpr CCOp kSetExposureProgram = CCCameraOp("void", "SetExposureProgram", "UInt8", kNotConst);
inline constexpr CCOp kGetExposureProgramFeatures = CCCameraOp("UInt32", "GetExposureProgramFeatures", "", kConst);
inline constexpr CCOp kGetNumExposureTimeDescs = CCCameraOp("UInt32", "GetNumExposureTimeDescs", "", kConst);
inline constexpr CCOp kGetExposureTimeDescByIndex = CCCameraOp("TKURat32_t", "GetExposureTimeDescByIndex", "UInt32, TKString &", kConst);
inline constexpr CCOp kGetExposureTime = CCCameraOp("TKURat32_t", "GetExposureTime", "UInt32 *", kConst);
inline constexpr CCOp kSetExposureTime = CCCameraOp("void", "SetExposureTime", "TKURat32_t", kNotConst);
inline constexpr CCOp kSetExposureTimeByIndex = CCCameraOp("void", "SetExposureTimeByIndex", "UInt32", kNotConst);
inline constexpr CCOp kGetExposureTimeGraduation = CCCameraOp("UInt32", "GetExposureTimeGraduation", "", kConst);
inline constexpr CCOp kSetExposureTimeGraduation = CCCameraOp("void", "SetExposureTimeGraduation", "UInt32", kNotConst);
inline constexpr CCOp kGetExposureTimeFeatures = CCCameraOp("UInt32", "GetExposureTimeFeatures", "", kConst);
inline constexpr CCOp kGetNumApertureDescs = CCCameraOp("UInt32", "GetNumApertureDescs", "", kConst);
inline constexpr CCOp kGetApertureDescByIndex = CCCameraOp("TKURat32_t", "GetApertureDescByIndex", "UInt32, TKString &", kConst);
inline constexpr CCOp kGetAperture = CCCameraOp("TKURat32_t", "GetAperture", "UInt32 *", kConst);
inline constexpr CCOp kSetAperture = CCCameraOp("void", "SetAperture", "TKURat32_t", kNotConst);
inline constexpr CCOp kSetApertureByIndex = CCCameraOp("void", "SetApertureByIndex", "UInt32", kNotConst);
inline constexpr CCOp kGetApertureGraduation = CCCameraOp("UInt32", "GetApertureGraduation", "", kConst);
inline constexpr CCOp kSetApertureGraduation = CCCameraOp("void", "SetApertureGraduation", "UInt32", kNotConst);
inline constexpr CCOp kGetApertureFeatures = CCCameraOp("UInt32", "GetApertureFeatures", "", kConst);
inline constexpr CCOp kSetApertureOpen = CCCameraOp("void", "SetApertureOpen", "bool", kNotConst);
inline constexpr CCOp kGetApertureOpen = CCCameraOp("bool", "GetApertureOpen", "", kConst);
inline constexpr CCOp kGetMirrorUpMode = CCCameraOp("bool", "GetMirrorUpMode", "", kConst);
inline constexpr CCOp kSetMirrorUpMode = CCCameraOp("void", "SetMirrorUpMode", "bool", kNotConst);
inline constexpr CCOp kGetSensitivityGraduation = CCCameraOp("UInt32", "GetSensitivityGraduation", "", kConst);
inline constexpr CCOp kSetSensitivityGraduation = CCCameraOp("void", "SetSensitivityGraduation", "UInt32", kNotConst);
inline constexpr CCOp kSetDistanceMove = CCCameraOp("void", "SetDistanceMove", "SInt32", kNotConst);
inline constexpr CCOp kSetDistanceSteps = CCCameraOp("void", "SetDistanceSteps", "UInt32", kNotConst);
inline constexpr CCOp kGetFocusMode = CCCameraOp("UInt32", "GetFocusMode", "", kConst);
inline constexpr CCOp kSetFocusMode = CCCameraOp("void", "SetFocusMode", "UInt32", kNotConst);
inline constexpr CCOp kGetFocusStatus = CCCameraOp("UInt32", "GetFocusStatus", "", kConst);
inline constexpr CCOp kAutoFocus = CCCameraOp("void", "AutoFocus", "", kNotConst);
inline constexpr CCOp kGetAllFocusModes = CCCameraOp("UInt32", "GetAllFocusModes", "", kConst);
inline constexpr CCOp kGetApertureOpenFeatures = CCCameraOp("UInt32", "GetApertureOpenFeatures", "", kConst);
inline constexpr CCOp kGetUseShutterInLive = CCCameraOp("bool", "GetUseShutterInLive", "", kConst);
inline constexpr CCOp kSetUseShutterInLive = CCCameraOp("void", "SetUseShutterInLive", "bool", kNotConst);
inline constexpr CCOp kGetShutterCounter = CCCameraOp("void", "GetShutterCounter", "UInt32 *, UInt32 *, UInt32 *", kConst);
inline constexpr CCOp kGetBackReadyBuzzerEnabled = CCCameraOp("bool", "GetBackReadyBuzzerEnabled", "", kConst);
inline constexpr CCOp kSetBackReadyBuzzerEnabled = CCCameraOp("void", "SetBackReadyBuzzerEnabled", "bool", kNotConst);
inline constexpr CCOp kGetSensorRegion = CCCameraOp("void", "GetSensorRegion", "CCRect &", kConst);
inline constexpr CCOp kSetSensorRegion = CCCameraOp("void", "SetSensorRegion", "const CCRect &", kNotConst);
inline constexpr CCOp kGetBinningFactor = CCCameraOp("UInt32", "GetBinningFactor", "", kConst);
inline constexpr CCOp kSetBinningFactor = CCCameraOp("void", "SetBinningFactor", "UInt32", kNotConst);
inline constexpr CCOp kGetAllFlashModes = CCCameraOp("UInt32", "GetAllFlashModes", "", kConst);
inline constexpr CCOp kGetFlashMode = CCCameraOp("UInt32", "GetFlashMode", "", kConst);
inline constexpr CCOp kSetFlashMode = CCCameraOp("void", "SetFlashMode", "UInt32", kNotConst);
inline constexpr CCOp kGetOrientation = CCCameraOp("UInt32", "GetOrientation", "", kConst);
inline constexpr CCOp kSetOrientation = CCCameraOp("void", "SetOrientation", "UInt32", kNotConst);
inline constexpr CCOp kGetOrientationSensorActiv = CCCameraOp("bool", "GetOrientationSensorActiv", "", kConst);
inline constexpr CCOp kSetOrientationSensorActiv = CCCameraOp("void", "SetOrientationSensorActiv", "bool", kNotConst);
inline constexpr CCOp kGetCoolingFeatures = CCCameraOp("UInt32", "GetCoolingFeatures", "", kConst);
inline constexpr CCOp kSetCooling = CCCameraOp("void", "SetCooling", "double", kNotConst);
inline constexpr CCOp kGetLCShutterFeatures = CCCameraOp("UInt32", "GetLCShutterFeatures", "", kConst);
inline constexpr CCOp kSetLCShutter = CCCameraOp("void", "SetLCShutter", "bool", kNotConst);
inline constexpr CCOp kGetLCShutter = CCCameraOp("bool", "GetLCShutter", "", kConst);
inline constexpr CCOp kGetFilterSliderFeatures = CCCameraOp("UInt32", "GetFilterSliderFeatures", "", kConst);
inline constexpr CCOp kSetFilterSlider = CCCameraOp("void", "SetFilterSlider", "bool", kNotConst);
inline constexpr CCOp kGetFilterSlider = CCCameraOp("bool", "GetFilterSlider", "", kConst);
inline constexpr CCOp kCanSoftwareTrigger = CCCameraOp("bool", "CanSoftwareTrigger", "", kConst);
inline constexpr CCOp kGetAcquisitionMode = CCCameraOp("TKType", "GetAcquisitionMode", "", kConst);
inline constexpr CCOp kSetAcquisitionMode = CCCameraOp("void", "SetAcquisitionMode", "TKType", kNotConst);
inline constexpr CCOp kGetNumAcquisitionModes = CCCameraOp("UInt32", "GetNumAcquisitionModes", "", kConst);
inline constexpr CCOp kGetAcquisitionModeByIndex = CCCameraOp("TKType", "GetAcquisitionModeByIndex", "UInt32, TKString &", kConst);
inline constexpr CCOp kGetImageInfoForAcquisitionMode = CCCameraOp("void", "GetImageInfoForAcquisitionMode", "TKType, CCImageInfo *", kConst);
inline constexpr CCOp kGetBlackRefInfoForAcquisitionMode = CCCameraOp("void", "GetBlackRefInfoForAcquisitionMode", "TKType, CCImageInfo *", kConst);
inline constexpr CCOp kGetBlackRef = CCCameraOp("void", "GetBlackRef", "const CCBuffer &, double", kNotConst);
inline constexpr CCOp kIsBlackRefValid = CCCameraOp("int", "IsBlackRefValid", "const CCMetaData &, const CCMetaData *, const CCMetaData *", kConst);
inline constexpr CCOp kGetWhiteRefInfo = CCCameraOp("void", "GetWhiteRefInfo", "CCImageInfo *", kConst);
inline constexpr CCOp kGetWhiteRef = CCCameraOp("void", "GetWhiteRef", "CCRawImage &", kNotConst);
inline constexpr CCOp kLoadWhiteRef = CCCameraOp("void", "LoadWhiteRef", "CCRawImage &, const TKPath &", kNotConst);
inline constexpr CCOp kSaveWhiteRef = CCCameraOp("void", "SaveWhiteRef", "const CCRawImage &, const TKPath &", kNotConst);
inline constexpr CCOp kSetCameraDataPath = CCCameraOp("TKStatus", "SetCameraDataPath", "const TKPath &, QVProgressIF &", kNotConst);
inline constexpr CCOp kCopyCameraData = CCCameraOp("TKStatus", "CopyCameraData", "const TKPath &, QVProgressIF &", kNotConst);
inline constexpr CCOp kPrepareAcquisition = CCCameraOp("void", "PrepareAcquisition", "", kNotConst);
inline constexpr CCOp kEnableAcquisition = CCCameraOp("void", "EnableAcquisition", "size_t *", kNotConst);
inline constexpr CCOp kDisableAcquisition = CCCameraOp("void", "DisableAcquisition", "", kNotConst);
inline constexpr CCOp kStartAcquisition = CCCameraOp("void", "StartAcquisition", "const CCBuffer &, HCAcquisitionCallbackIF *, UInt32", kNotConst);
inline constexpr CCOp kAbortAcquisition = CCCameraOp("void", "AbortAcquisition", "", kNotConst);
inline constexpr CCOp kCapture = CCCameraOp("void", "Capture", "UInt32", kNotConst);
inline constexpr CCOp kStorageGetType = CCCameraOp("QVStorageType", "StorageGetType", "", kConst);
inline constexpr CCOp kStorageOpen = CCCameraOp("void", "StorageOpen", "", kNotConst);
inline constexpr CCOp kStorageClose = CCCameraOp("void", "StorageClose", "", kNotConst);
inline constexpr CCOp kStorageIterate = CCCameraOp("void", "StorageIterate", "", kNotConst);
inline constexpr CCOp kStorageEnableTransfer = CCCameraOp("void", "StorageEnableTransfer", "", kNotConst);
inline constexpr CCOp kStorageDisableTransfer = CCCameraOp("void", "StorageDisableTransfer", "", kNotConst);
inline constexpr CCOp kStorageGetImageMetaData = CCCameraOp("void", "StorageGetImageMetaData", "UInt64, CCMetaData *", kNotConst);
inline constexpr CCOp kStorageGetThumbnailInfo = CCCameraOp("void", "StorageGetThumbnailInfo", "UInt64, CCImageInfo *", kConst);
inline constexpr CCOp kStorageGetThumbnailData = CCCameraOp("void", "StorageGetThumbnailData", "UInt64, UInt32, void *, void *, void *", kConst);
inline constexpr CCOp kStorageGetThumbnailBlackRefHint = CCCameraOp("void", "StorageGetThumbnailBlackRefHint", "UInt64, CCBlackRefHint *", kConst);
inline constexpr CCOp kStorageGetThumbnailBlackRefInfo = CCCameraOp("void", "StorageGetThumbnailBlackRefInfo", "UInt64, CCImageInfo *", kConst);
inline constexpr CCOp kStorageGetThumbnailBlackRefData = CCCameraOp("void", "StorageGetThumbnailBlackRefData", "UInt64, UInt32, void *, void *, void *", kConst);
inline constexpr CCOp kStorageGetImageInfo = CCCameraOp("void", "StorageGetImageInfo", "UInt64, CCImageInfo *", kConst);
inline constexpr CCOp kStorageGetBlackRefHint = CCCameraOp("void", "StorageGetBlackRefHint", "UInt64, CCBlackRefHint *", kConst);
inline constexpr CCOp kStorageGetBlackRefInfo = CCCameraOp("void", "StorageGetBlackRefInfo", "UInt64, CCImageInfo *", kConst);
inline constexpr CCOp kStorageGetBlackRef = CCCameraOp("void", "StorageGetBlackRef", "UInt64, const CCBuffer &", kNotConst);
inline constexpr CCOp kStorageGetImageBufferSize = CCCameraOp("void", "StorageGetImageBufferSize", "UInt64, UInt32 *", kNotConst);
inline constexpr CCOp kStorageGetImage = CCCameraOp("void", "StorageGetImage", "UInt64, const CCBuffer &", kNotConst);
inline constexpr CCOp kStorageGetBodyMetaData = CCCameraOp("void", "StorageGetBodyMetaData", "UInt64, CCBodyMetaData *", kConst);
inline constexpr CCOp kStorageDeleteImage = CCCameraOp("void", "StorageDeleteImage", "UInt64", kNotConst);
inline constexpr CCOp kStorageGetImageDisplayName = CCCameraOp("void", "StorageGetImageDisplayName", "UInt64, TKString &", kConst);
inline constexpr CCOp kGetBackPlugInType = CCCameraOp("void", "GetBackPlugInType", "TKType *, UInt32", kNotConst);
inline constexpr CCOp kGetBackPlugInName = CCCameraOp("void", "GetBackPlugInName", "TKString &, UInt32", kNotConst);
// Members of the camera that log under their own text.
inline constexpr CCOp kProbeBodys = Member("bool", "ProbeBodys", "TKType *", kNotConst);
inline constexpr CCOp kDisconnectBody = Member("TKStatus", "DisconnectBody", "", kNotConst);
inline constexpr CCOp kDisconnectBack = Member("TKStatus", "DisconnectBack", "", kNotConst);
inline constexpr CCOp kDestroyBody = Member("TKStatus", "DestroyBody", "", kNotConst);
inline constexpr CCOp kGetIntegrationTime = Member("double", "GetIntegrationTime", "", kConst);
inline constexpr CCOp kSetIntegrationTime = Member("void", "SetIntegrationTime", "double", kNotConst);
inline constexpr CCOp kGetSharedExposureTimeValueRange =
    Member("void", "GetSharedExposureTimeValueRange", "TKList<TKURat32_t> &, TKList<TKString> &", kConst);
inline constexpr CCOp kPlugIn_ExposureTimeChanged =
    Member("static void", "PlugIn_ExposureTimeChanged", "void *, TKURat32_t, UInt32", kNotConst);
inline constexpr CCOp kPlugIn_BackSensitivityChanged =
    Member("static void", "PlugIn_BackSensitivityChanged", "void *, UInt32, UInt32", kNotConst);
inline constexpr CCOp kPlugIn_BodySensitivityChanged =
    Member("static void", "PlugIn_BodySensitivityChanged", "void *, UInt32, UInt32", kNotConst);

// Patterns of the families: prefix, name part, suffix.
constexpr CCOp Pattern(std::string_view result, std::string_view prefix, std::string_view suffix,
                       std::string_view arguments, bool isConst, bool isVirtual = true)
{
    return CCOp{result, prefix, {}, suffix, arguments, isConst, isVirtual};
}

// A list property of 32-bit codes (drive mode and its sisters).
inline constexpr CCOp kGetShared = Pattern("void", "GetShared", "ValueRange", "TKList<UInt32> &, TKList<TKString> &",
                                           kConst, false);
inline constexpr CCOp kGetNumDescs = Pattern("UInt32", "GetNum", "Descs", "", kConst);
inline constexpr CCOp kGetDescByIndex = Pattern("UInt32", "Get", "DescByIndex", "UInt32, TKString &", kConst);
inline constexpr CCOp kGetValueAndIndex = Pattern("UInt32", "Get", "", "UInt32 *", kConst);
inline constexpr CCOp kSetValue = Pattern("void", "Set", "", "UInt32", kNotConst);
inline constexpr CCOp kSetValueByIndex = Pattern("void", "Set", "ByIndex", "UInt32", kNotConst);
// A feature word.
inline constexpr CCOp kGetFeatures = Pattern("UInt32", "Get", "Features", "", kConst);
// A range of 32-bit values (interval frames and time).
inline constexpr CCOp kGetMinCount = Pattern("UInt32", "GetMin", "", "", kConst);
inline constexpr CCOp kGetMaxCount = Pattern("UInt32", "GetMax", "", "", kConst);
inline constexpr CCOp kGetCount = Pattern("UInt32", "Get", "", "", kConst);
inline constexpr CCOp kSetCount = Pattern("void", "Set", "", "UInt32", kNotConst);
// A range of fractions (distance and focal length).
inline constexpr CCOp kGetMinRational = Pattern("TKURat32_t", "GetMin", "", "", kConst);
inline constexpr CCOp kGetMaxRational = Pattern("TKURat32_t", "GetMax", "", "", kConst);
inline constexpr CCOp kGetRational = Pattern("TKURat32_t", "Get", "", "", kConst);
inline constexpr CCOp kSetRational = Pattern("void", "Set", "", "TKURat32_t", kNotConst);

} // namespace CCOps
