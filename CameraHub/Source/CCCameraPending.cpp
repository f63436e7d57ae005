// Operations of the camera that are not built yet: each raises
// not_implemented.
#include "CCCamera.h"

#include "CCDebug.h"
#include "TKLogFile.h"
#include "XErr.h"

#pragma GCC diagnostic ignored "-Wunused-parameter"

namespace {
[[noreturn]] void CCPending(const char* name)
{
    if (CCDebugOn(0))
        DebugStream() << "CCCamera::" << name << " is not available yet\n";
    tk_raise(not_implemented("not_implemented"), "Source/CCCamera", __LINE__);
}
} // namespace

UInt8 CCCamera::GetExposureProgram() const { CCPending("GetExposureProgram"); }
void CCCamera::SetExposureProgram(UInt8 program) { CCPending("SetExposureProgram"); }
UInt32 CCCamera::GetExposureProgramFeatures() const { CCPending("GetExposureProgramFeatures"); }
UInt32 CCCamera::GetNumExposureTimeDescs() const { CCPending("GetNumExposureTimeDescs"); }
TKURat32_t CCCamera::GetExposureTimeDescByIndex(UInt32 index, TKString& text) const { CCPending("GetExposureTimeDescByIndex"); }
TKURat32_t CCCamera::GetExposureTime(UInt32* index) const { CCPending("GetExposureTime"); }
void CCCamera::SetExposureTime(TKURat32_t time) { CCPending("SetExposureTime"); }
void CCCamera::SetExposureTimeByIndex(UInt32 index) { CCPending("SetExposureTimeByIndex"); }
UInt32 CCCamera::GetExposureTimeGraduation() const { CCPending("GetExposureTimeGraduation"); }
void CCCamera::SetExposureTimeGraduation(UInt32 graduation) { CCPending("SetExposureTimeGraduation"); }
UInt32 CCCamera::GetExposureTimeFeatures() const { CCPending("GetExposureTimeFeatures"); }
UInt32 CCCamera::GetNumApertureDescs() const { CCPending("GetNumApertureDescs"); }
TKURat32_t CCCamera::GetApertureDescByIndex(UInt32 index, TKString& text) const { CCPending("GetApertureDescByIndex"); }
TKURat32_t CCCamera::GetAperture(UInt32* index) const { CCPending("GetAperture"); }
void CCCamera::SetAperture(TKURat32_t aperture) { CCPending("SetAperture"); }
void CCCamera::SetApertureByIndex(UInt32 index) { CCPending("SetApertureByIndex"); }
UInt32 CCCamera::GetApertureGraduation() const { CCPending("GetApertureGraduation"); }
void CCCamera::SetApertureGraduation(UInt32 graduation) { CCPending("SetApertureGraduation"); }
UInt32 CCCamera::GetApertureFeatures() const { CCPending("GetApertureFeatures"); }
void CCCamera::SetApertureOpen(bool open) { CCPending("SetApertureOpen"); }
bool CCCamera::GetApertureOpen() const { CCPending("GetApertureOpen"); }
UInt32 CCCamera::GetNumExposureCompensationDescs() const { CCPending("GetNumExposureCompensationDescs"); }
UInt32 CCCamera::GetExposureCompensationDescByIndex(UInt32 index, TKString& text) const { CCPending("GetExposureCompensationDescByIndex"); }
UInt32 CCCamera::GetExposureCompensation(UInt32* index) const { CCPending("GetExposureCompensation"); }
void CCCamera::SetExposureCompensation(UInt32 value) { CCPending("SetExposureCompensation"); }
void CCCamera::SetExposureCompensationByIndex(UInt32 index) { CCPending("SetExposureCompensationByIndex"); }
UInt32 CCCamera::GetExposureCompensationFeatures() const { CCPending("GetExposureCompensationFeatures"); }
UInt32 CCCamera::GetNumExposureMeteringDescs() const { CCPending("GetNumExposureMeteringDescs"); }
UInt32 CCCamera::GetExposureMeteringDescByIndex(UInt32 index, TKString& text) const { CCPending("GetExposureMeteringDescByIndex"); }
UInt32 CCCamera::GetExposureMetering(UInt32* index) const { CCPending("GetExposureMetering"); }
void CCCamera::SetExposureMetering(UInt32 value) { CCPending("SetExposureMetering"); }
void CCCamera::SetExposureMeteringByIndex(UInt32 index) { CCPending("SetExposureMeteringByIndex"); }
UInt32 CCCamera::GetExposureMeteringFeatures() const { CCPending("GetExposureMeteringFeatures"); }
bool CCCamera::GetMirrorUpMode() const { CCPending("GetMirrorUpMode"); }
void CCCamera::SetMirrorUpMode(bool on) { CCPending("SetMirrorUpMode"); }
UInt32 CCCamera::GetMirrorUpModeFeatures() const { CCPending("GetMirrorUpModeFeatures"); }
UInt32 CCCamera::GetNumDriveModeDescs() const { CCPending("GetNumDriveModeDescs"); }
UInt32 CCCamera::GetDriveModeDescByIndex(UInt32 index, TKString& text) const { CCPending("GetDriveModeDescByIndex"); }
UInt32 CCCamera::GetDriveMode(UInt32* index) const { CCPending("GetDriveMode"); }
void CCCamera::SetDriveMode(UInt32 value) { CCPending("SetDriveMode"); }
void CCCamera::SetDriveModeByIndex(UInt32 index) { CCPending("SetDriveModeByIndex"); }
UInt32 CCCamera::GetDriveModeFeatures() const { CCPending("GetDriveModeFeatures"); }
UInt32 CCCamera::GetNumBracketImgNumsDescs() const { CCPending("GetNumBracketImgNumsDescs"); }
UInt32 CCCamera::GetBracketImgNumsDescByIndex(UInt32 index, TKString& text) const { CCPending("GetBracketImgNumsDescByIndex"); }
UInt32 CCCamera::GetBracketImgNums(UInt32* index) const { CCPending("GetBracketImgNums"); }
void CCCamera::SetBracketImgNums(UInt32 value) { CCPending("SetBracketImgNums"); }
void CCCamera::SetBracketImgNumsByIndex(UInt32 index) { CCPending("SetBracketImgNumsByIndex"); }
UInt32 CCCamera::GetBracketImgNumsFeatures() const { CCPending("GetBracketImgNumsFeatures"); }
UInt32 CCCamera::GetNumBracketDeltaEVDescs() const { CCPending("GetNumBracketDeltaEVDescs"); }
UInt32 CCCamera::GetBracketDeltaEVDescByIndex(UInt32 index, TKString& text) const { CCPending("GetBracketDeltaEVDescByIndex"); }
UInt32 CCCamera::GetBracketDeltaEV(UInt32* index) const { CCPending("GetBracketDeltaEV"); }
void CCCamera::SetBracketDeltaEV(UInt32 value) { CCPending("SetBracketDeltaEV"); }
void CCCamera::SetBracketDeltaEVByIndex(UInt32 index) { CCPending("SetBracketDeltaEVByIndex"); }
UInt32 CCCamera::GetBracketDeltaEVFeatures() const { CCPending("GetBracketDeltaEVFeatures"); }
UInt32 CCCamera::GetMinIntervalFrames() const { CCPending("GetMinIntervalFrames"); }
UInt32 CCCamera::GetMaxIntervalFrames() const { CCPending("GetMaxIntervalFrames"); }
UInt32 CCCamera::GetIntervalFrames() const { CCPending("GetIntervalFrames"); }
void CCCamera::SetIntervalFrames(UInt32 frames) { CCPending("SetIntervalFrames"); }
UInt32 CCCamera::GetIntervalFramesFeatures() const { CCPending("GetIntervalFramesFeatures"); }
UInt32 CCCamera::GetMinIntervalTime() const { CCPending("GetMinIntervalTime"); }
UInt32 CCCamera::GetMaxIntervalTime() const { CCPending("GetMaxIntervalTime"); }
UInt32 CCCamera::GetIntervalTime() const { CCPending("GetIntervalTime"); }
void CCCamera::SetIntervalTime(UInt32 time) { CCPending("SetIntervalTime"); }
UInt32 CCCamera::GetIntervalTimeFeatures() const { CCPending("GetIntervalTimeFeatures"); }
UInt32 CCCamera::GetNumSensitivityDescs() const { CCPending("GetNumSensitivityDescs"); }
UInt32 CCCamera::GetSensitivityDescByIndex(UInt32 index, TKString& text) const { CCPending("GetSensitivityDescByIndex"); }
UInt32 CCCamera::GetSensitivity(UInt32* index) const { CCPending("GetSensitivity"); }
void CCCamera::SetSensitivity(UInt32 value) { CCPending("SetSensitivity"); }
void CCCamera::SetSensitivityByIndex(UInt32 index) { CCPending("SetSensitivityByIndex"); }
UInt32 CCCamera::GetSensitivityGraduation() const { CCPending("GetSensitivityGraduation"); }
void CCCamera::SetSensitivityGraduation(UInt32 graduation) { CCPending("SetSensitivityGraduation"); }
UInt32 CCCamera::GetSensitivityFeatures() const { CCPending("GetSensitivityFeatures"); }
TKURat32_t CCCamera::GetMinDistance() const { CCPending("GetMinDistance"); }
TKURat32_t CCCamera::GetMaxDistance() const { CCPending("GetMaxDistance"); }
TKURat32_t CCCamera::GetDistance() const { CCPending("GetDistance"); }
void CCCamera::SetDistance(TKURat32_t distance) { CCPending("SetDistance"); }
void CCCamera::SetDistanceMove(SInt32 direction) { CCPending("SetDistanceMove"); }
void CCCamera::SetDistanceSteps(UInt32 step) { CCPending("SetDistanceSteps"); }
UInt32 CCCamera::GetDistanceFeatures() const { CCPending("GetDistanceFeatures"); }
UInt32 CCCamera::GetDistanceMoveFeatures() const { CCPending("GetDistanceMoveFeatures"); }
UInt32 CCCamera::GetDistanceStepFeatures() const { CCPending("GetDistanceStepFeatures"); }
TKURat32_t CCCamera::GetMinFocalLength() const { CCPending("GetMinFocalLength"); }
TKURat32_t CCCamera::GetMaxFocalLength() const { CCPending("GetMaxFocalLength"); }
TKURat32_t CCCamera::GetFocalLength() const { CCPending("GetFocalLength"); }
void CCCamera::SetFocalLength(TKURat32_t length) { CCPending("SetFocalLength"); }
UInt32 CCCamera::GetFocalLengthFeatures() const { CCPending("GetFocalLengthFeatures"); }
UInt32 CCCamera::GetFocusMode() const { CCPending("GetFocusMode"); }
void CCCamera::SetFocusMode(UInt32 mode) { CCPending("SetFocusMode"); }
UInt32 CCCamera::GetFocusStatus() const { CCPending("GetFocusStatus"); }
void CCCamera::AutoFocus() { CCPending("AutoFocus"); }
UInt32 CCCamera::GetFocusFeatures() const { CCPending("GetFocusFeatures"); }
UInt32 CCCamera::GetAllFocusModes() const { CCPending("GetAllFocusModes"); }
UInt32 CCCamera::GetShutterFeatures() const { CCPending("GetShutterFeatures"); }
UInt32 CCCamera::GetApertureOpenFeatures() const { CCPending("GetApertureOpenFeatures"); }
bool CCCamera::GetUseShutterInLive() const { CCPending("GetUseShutterInLive"); }
void CCCamera::SetUseShutterInLive(bool use) { CCPending("SetUseShutterInLive"); }
void CCCamera::GetShutterCounter(UInt32* released, UInt32* serviceAt, UInt32* rated) const { CCPending("GetShutterCounter"); }
bool CCCamera::GetBackReadyBuzzerEnabled() const { CCPending("GetBackReadyBuzzerEnabled"); }
void CCCamera::SetBackReadyBuzzerEnabled(bool enabled) { CCPending("SetBackReadyBuzzerEnabled"); }
void CCCamera::GetSensorRegion(CCRect& region) const { CCPending("GetSensorRegion"); }
void CCCamera::SetSensorRegion(const CCRect& region) { CCPending("SetSensorRegion"); }
UInt32 CCCamera::GetBinningFactor() const { CCPending("GetBinningFactor"); }
void CCCamera::SetBinningFactor(UInt32 factor) { CCPending("SetBinningFactor"); }
UInt32 CCCamera::GetFlashFeatures() const { CCPending("GetFlashFeatures"); }
UInt32 CCCamera::GetAllFlashModes() const { CCPending("GetAllFlashModes"); }
UInt32 CCCamera::GetFlashMode() const { CCPending("GetFlashMode"); }
void CCCamera::SetFlashMode(UInt32 mode) { CCPending("SetFlashMode"); }
UInt32 CCCamera::GetOrientationFeatures() const { CCPending("GetOrientationFeatures"); }
UInt32 CCCamera::GetOrientation() const { CCPending("GetOrientation"); }
void CCCamera::SetOrientation(UInt32 orientation) { CCPending("SetOrientation"); }
UInt32 CCCamera::GetOrientationSensorFeatures() const { CCPending("GetOrientationSensorFeatures"); }
bool CCCamera::GetOrientationSensorActiv() const { CCPending("GetOrientationSensorActiv"); }
void CCCamera::SetOrientationSensorActiv(bool active) { CCPending("SetOrientationSensorActiv"); }
UInt32 CCCamera::GetCoolingFeatures() const { CCPending("GetCoolingFeatures"); }
void CCCamera::SetCooling(double level) { CCPending("SetCooling"); }
UInt32 CCCamera::GetLCShutterFeatures() const { CCPending("GetLCShutterFeatures"); }
void CCCamera::SetLCShutter(bool on) { CCPending("SetLCShutter"); }
bool CCCamera::GetLCShutter() const { CCPending("GetLCShutter"); }
UInt32 CCCamera::GetFilterSliderFeatures() const { CCPending("GetFilterSliderFeatures"); }
void CCCamera::SetFilterSlider(bool on) { CCPending("SetFilterSlider"); }
bool CCCamera::GetFilterSlider() const { CCPending("GetFilterSlider"); }
bool CCCamera::CanSoftwareTrigger() const { CCPending("CanSoftwareTrigger"); }
TKType CCCamera::GetAcquisitionMode() const { CCPending("GetAcquisitionMode"); }
void CCCamera::SetAcquisitionMode(TKType mode) { CCPending("SetAcquisitionMode"); }
UInt32 CCCamera::GetNumAcquisitionModes() const { CCPending("GetNumAcquisitionModes"); }
TKType CCCamera::GetAcquisitionModeByIndex(UInt32 index, TKString& name) const { CCPending("GetAcquisitionModeByIndex"); }
void CCCamera::GetImageInfoForAcquisitionMode(TKType mode, CCImageInfo* info) const { CCPending("GetImageInfoForAcquisitionMode"); }
void CCCamera::GetBlackRefInfoForAcquisitionMode(TKType mode, CCImageInfo* info) const { CCPending("GetBlackRefInfoForAcquisitionMode"); }
void CCCamera::GetBlackRef(const CCBuffer& buffer, double integrationTime) { CCPending("GetBlackRef"); }
int CCCamera::IsBlackRefValid(const CCMetaData& image, const CCMetaData* first, const CCMetaData* second) const { CCPending("IsBlackRefValid"); }
void CCCamera::GetWhiteRefInfo(CCImageInfo* info) const { CCPending("GetWhiteRefInfo"); }
void CCCamera::GetWhiteRef(CCRawImage& image) { CCPending("GetWhiteRef"); }
void CCCamera::LoadWhiteRef(CCRawImage& image, const TKPath& file) { CCPending("LoadWhiteRef"); }
void CCCamera::SaveWhiteRef(const CCRawImage& image, const TKPath& file) { CCPending("SaveWhiteRef"); }
TKStatus CCCamera::SetCameraDataPath(const TKPath& folder, QVProgressIF& progress) { CCPending("SetCameraDataPath"); }
TKStatus CCCamera::CopyCameraData(const TKPath& folder, QVProgressIF& progress) { CCPending("CopyCameraData"); }
QVStorageType CCCamera::StorageGetType() const { CCPending("StorageGetType"); }
void CCCamera::StorageOpen() { CCPending("StorageOpen"); }
void CCCamera::StorageClose() { CCPending("StorageClose"); }
void CCCamera::StorageIterate() { CCPending("StorageIterate"); }
void CCCamera::StorageEnableTransfer() { CCPending("StorageEnableTransfer"); }
void CCCamera::StorageDisableTransfer() { CCPending("StorageDisableTransfer"); }
void CCCamera::StorageGetImageMetaData(UInt64 imageID, CCMetaData* meta) { CCPending("StorageGetImageMetaData"); }
void CCCamera::StorageGetThumbnailInfo(UInt64 imageID, CCImageInfo* info) const { CCPending("StorageGetThumbnailInfo"); }
void CCCamera::StorageGetThumbnailData(UInt64 imageID, UInt32 planeSize, void* plane0, void* plane1, void* plane2) const { CCPending("StorageGetThumbnailData"); }
void CCCamera::StorageGetThumbnailBlackRefHint(UInt64 imageID, CCBlackRefHint* hint) const { CCPending("StorageGetThumbnailBlackRefHint"); }
void CCCamera::StorageGetThumbnailBlackRefInfo(UInt64 imageID, CCImageInfo* info) const { CCPending("StorageGetThumbnailBlackRefInfo"); }
void CCCamera::StorageGetThumbnailBlackRefData(UInt64 imageID, UInt32 planeSize, void* plane0, void* plane1, void* plane2) const { CCPending("StorageGetThumbnailBlackRefData"); }
void CCCamera::StorageGetImageInfo(UInt64 imageID, CCImageInfo* info) const { CCPending("StorageGetImageInfo"); }
void CCCamera::StorageGetBlackRefHint(UInt64 imageID, CCBlackRefHint* hint) const { CCPending("StorageGetBlackRefHint"); }
void CCCamera::StorageGetBlackRefInfo(UInt64 imageID, CCImageInfo* info) const { CCPending("StorageGetBlackRefInfo"); }
void CCCamera::StorageGetBlackRef(UInt64 imageID, const CCBuffer& buffer) { CCPending("StorageGetBlackRef"); }
void CCCamera::StorageGetImageBufferSize(UInt64 imageID, UInt32* size) { CCPending("StorageGetImageBufferSize"); }
void CCCamera::StorageGetImage(UInt64 imageID, const CCBuffer& buffer) { CCPending("StorageGetImage"); }
void CCCamera::StorageGetBodyMetaData(UInt64 imageID, CCBodyMetaData* meta) const { CCPending("StorageGetBodyMetaData"); }
void CCCamera::StorageDeleteImage(UInt64 imageID) { CCPending("StorageDeleteImage"); }
void CCCamera::StorageGetImageDisplayName(UInt64 imageID, TKString& name) const { CCPending("StorageGetImageDisplayName"); }
void CCCamera::GetSharedExposureTimeValueRange(TKList<TKURat32_t>& values, TKList<TKString>& texts) const { CCPending("GetSharedExposureTimeValueRange"); }
void CCCamera::GetSharedValueRange(const CCListProperty<UInt32>& property, TKList<UInt32>& values, TKList<TKString>& texts) const { CCPending("GetSharedValueRange"); }
void CCCamera::PlugIn_ExposureTimeChanged(void* context, TKURat32_t value, UInt32 index) {}
void CCCamera::PlugIn_BackSensitivityChanged(void* context, UInt32 value, UInt32 index) {}
void CCCamera::PlugIn_BodySensitivityChanged(void* context, UInt32 value, UInt32 index) {}
